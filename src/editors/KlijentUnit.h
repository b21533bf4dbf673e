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

    QLineEdit *KlijentEdit; // the client's Ime, Prezime, Naziv, read-only
    QTabWidget *PageControl;
    QWidget *General, *tabPredmet;
    // The record bar of KlijentQuery, or AllKlijentQuery for a new client.
    DDBNavigator *DBNavigator1;
    QToolButton *ExitButton;
    // Named by their columns; the object names are DBEdit1 ... DBEdit9.
    DDBEdit *ImeEdit;        // DBEdit1: Ime
    DDBEdit *PrezimeEdit;    // DBEdit2: Prezime
    DDBEdit *NazivEdit;      // DBEdit3: Naziv
    DDBEdit *TelefonEdit;    // DBEdit4: Telefon
    DDBEdit *AdresaEdit;     // DBEdit5: Adresa
    DDBEdit *LicnaKartaEdit; // DBEdit6: Broj_licne_karte
    DDBEdit *PasosEdit;      // DBEdit7: Broj_pasosa
    DDBEdit *ZiroRacunEdit;  // DBEdit8: Ziro_racun
    DDBEdit *NapomenaEdit;   // DBEdit9: Napomena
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
