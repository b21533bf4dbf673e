#pragma once
#include "RecordEditor.h"

class DDBEdit;
class DDBNavigator;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDFrame;

// The editor of one client: personal and contact data on the first tab,
// the client's cases on the second, from where a case is opened or a new
// one started under this client. Activation refills the case list and
// keeps an unconfirmed change of the client's fields.
class TKlijentForm : public DRecordEditor
{
    Q_OBJECT
public:
    TKlijentForm(const DEditorContext &context, quint8 mode, int id);

    QLineEdit *KlijentEdit;
    QTabWidget *PageControl;
    QWidget *General, *tabPredmet;
    DDBNavigator *DBNavigator1;
    QToolButton *ExitButton;
    DDBEdit *ImeEdit, *PrezimeEdit, *NazivEdit, *TelefonEdit, *AdresaEdit, *LicnaKartaEdit, *PasosEdit, *ZiroRacunEdit,
        *NapomenaEdit;
    TDFrame *Frame;
    DRowSet *AllKlijentQuery, *KlijentQuery;
    DQuery PredmetQuery;

    void LoadData() override;
    void RefreshLists() override;

protected:
    void FormShow() override { reload(); }
    // An activation refills the lists and keeps an unconfirmed change.
    bool reloadsOnActivation() const override { return false; }

private:
    void KlijentQueryAfterPost() { LoadData(); }
    DDBEdit *boundEdit(const char *name, const QString &field);
};
