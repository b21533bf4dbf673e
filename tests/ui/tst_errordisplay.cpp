// An error that an event handler did not handle: stopped at the handler's
// boundary and shown once, in Serbian with the
// engine's detail, the operation stops and the program goes on.
#include "TestSupport.h"
#include "data/DbError.h"
#include "ui/SlotGuard.h"
#include "shell/VestaraApplication.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace TestSupport;

class TestErrorDisplay : public QObject
{
    Q_OBJECT

private slots:
    void unhandledErrorIsShownAndTheProgramGoesOn()
    {
        QPushButton button;
        bool finished = false;
        connect(&button, &QPushButton::clicked, this, guarded([&] {
            throw DbError(QStringLiteral("Podaci nisu ispravni."), QStringLiteral("CHECK constraint failed: Ime"));
            finished = true; // never reached: the operation stops at the error
        }));
        QString detail;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *w) {
            detail = static_cast<QMessageBox *>(w)->informativeText();
            pressButton(w, "OK");
        });
        // Delivered through the event loop, as a user's click would be.
        QTimer::singleShot(0, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
        QTRY_VERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QCOMPARE(driver.seenText(), QString("Podaci nisu ispravni."));
        QCOMPARE(detail, QString("CHECK constraint failed: Ime"));
        QVERIFY(!finished);

        bool later = false;
        QTimer::singleShot(0, this, [&] { later = true; });
        QTRY_VERIFY(later);
    }
};

int main(int argc, char **argv)
{
    TVestaraApplication app(argc, argv);
    TestErrorDisplay test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errordisplay.moc"
