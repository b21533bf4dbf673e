#pragma once
#include "RecordEditor.h"

class BoundEdit;
class RecordBar;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDFrame;

// The editor of one client: personal and contact data on the first tab,
// the client's cases on the second, from where a case is opened or a new
// one started under this client. Activation refills the case list and
// keeps an unconfirmed change of the client's fields.
class TKlijentForm : public RecordEditor
{
    Q_OBJECT
public:
    TKlijentForm(const EditorContext &context, quint8 mode, int id);

    QLineEdit *KlijentEdit; // the client's Ime, Prezime, Naziv, read-only
    QTabWidget *PageControl;
    QWidget *General, *tabPredmet;
    // The record bar of KlijentQuery, or AllKlijentQuery for a new client.
    RecordBar *DBNavigator1;
    QToolButton *ExitButton;
    // Named by their columns; the object names are DBEdit1 ... DBEdit9.
    BoundEdit *ImeEdit;        // DBEdit1: Ime
    BoundEdit *PrezimeEdit;    // DBEdit2: Prezime
    BoundEdit *NazivEdit;      // DBEdit3: Naziv
    BoundEdit *TelefonEdit;    // DBEdit4: Telefon
    BoundEdit *AdresaEdit;     // DBEdit5: Adresa
    BoundEdit *LicnaKartaEdit; // DBEdit6: Broj_licne_karte
    BoundEdit *PasosEdit;      // DBEdit7: Broj_pasosa
    BoundEdit *ZiroRacunEdit;  // DBEdit8: Ziro_racun
    BoundEdit *NapomenaEdit;   // DBEdit9: Napomena
    TDFrame *Frame;
    RowSet *AllKlijentQuery, *KlijentQuery;
    ReadQuery PredmetQuery;

    void LoadData() override;
    void RefreshLists() override;

protected:
    void FormShow() override { reload(); }
    // A change of records refills the lists and keeps an unconfirmed change.
    bool reloadsWhenChanged() const override { return false; }

private:
    void KlijentQueryAfterPost() { LoadData(); }
    BoundEdit *boundEdit(const char *name, const QString &field);
};
