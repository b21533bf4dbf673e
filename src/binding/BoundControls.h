#pragma once
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class BindingSource;

// Controls bound to one field of a data source's current row. They show
// the field's value; typing into one (or clicking the check box) moves a
// browsing row into editing and writes the new value into the row. Empty
// text is written as null. Nothing is stored until the row is posted.

class BoundEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit BoundEdit(QWidget *parent = nullptr);
    void bind(BindingSource *source, const QString &field);
    QString dataField() const { return m_field; }

private:
    void showValue();
    void userEdited(const QString &text);
    BindingSource *m_source = nullptr;
    QString m_field;
};

class BoundMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit BoundMemo(QWidget *parent = nullptr);
    void bind(BindingSource *source, const QString &field);
    QString dataField() const { return m_field; }

private:
    void showValue();
    void userEdited();
    BindingSource *m_source = nullptr;
    QString m_field;
    bool m_showing = false;
};

class BoundCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit BoundCheckBox(const QString &text, QWidget *parent = nullptr);
    void bind(BindingSource *source, const QString &field);
    QString dataField() const { return m_field; }

private:
    void showValue();
    void userClicked(bool checked);
    BindingSource *m_source = nullptr;
    QString m_field;
};
