#pragma once
#include <QWidget>

class BindingSource;
class QToolButton;

// The record bar of an editor: confirm ("Potvrdi izmene") stores the row,
// discard ("Ponisti izmene") drops its changes. Both are enabled only while
// the row is being edited or inserted.
class RecordBar : public QWidget
{
    Q_OBJECT
public:
    explicit RecordBar(QWidget *parent = nullptr);
    void bind(BindingSource *source);

    QToolButton *postButton() const { return m_post; }
    QToolButton *cancelButton() const { return m_cancel; }

private:
    void follow();
    BindingSource *m_source = nullptr;
    QToolButton *m_post;
    QToolButton *m_cancel;
};
