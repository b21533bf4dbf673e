#pragma once
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class DDataSource;

// Controls bound to one field of a data source's current row. They show
// the field's value; typing into one (or clicking the check box) moves a
// browsing row into editing and writes the new value into the row. Empty
// text is written as null. Nothing is stored until the row is posted.

class DDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DDBEdit(QWidget *parent = nullptr);
    void bind(DDataSource *source, const QString &field);
    QString dataField() const { return m_field; }

private:
    void showValue();
    void userEdited(const QString &text);
    DDataSource *m_source = nullptr;
    QString m_field;
};

class DDBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DDBMemo(QWidget *parent = nullptr);
    void bind(DDataSource *source, const QString &field);
    QString dataField() const { return m_field; }

private:
    void showValue();
    void userEdited();
    DDataSource *m_source = nullptr;
    QString m_field;
    bool m_showing = false;
};

class DDBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DDBCheckBox(const QString &text, QWidget *parent = nullptr);
    void bind(DDataSource *source, const QString &field);
    QString dataField() const { return m_field; }

private:
    void showValue();
    void userClicked(bool checked);
    DDataSource *m_source = nullptr;
    QString m_field;
};
