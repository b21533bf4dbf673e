#pragma once

// A child window of the frame that may hold what the user typed and has not
// confirmed. Before the program ends, the frame closes each window that
// answers yes, so that its own question ("Sacuvati izmene?") is asked, and
// goes on only when all of them closed.
class UnconfirmedChanges
{
public:
    virtual ~UnconfirmedChanges() = default;
    virtual bool hasUnconfirmedChanges() const = 0;
};
