#pragma once
#include <QWidget>

class DDataSource;
class QToolButton;

// The record bar of an editor: confirm ("Potvrdi izmene") stores the row,
// discard ("Ponisti izmene") drops its changes. Both are enabled only while
// the row is being edited or inserted.
class DDBNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit DDBNavigator(QWidget *parent = nullptr);
    void bind(DDataSource *source);

    QToolButton *postButton() const { return m_post; }
    QToolButton *cancelButton() const { return m_cancel; }

private:
    void follow();
    DDataSource *m_source = nullptr;
    QToolButton *m_post;
    QToolButton *m_cancel;
};
