// An error that an event handler did not handle: stopped at the handler's
// boundary and shown once in the program's one error box, in Serbian with
// the engine's detail behind "Show Details...", the operation stops and the
// program goes on.
#include "TestSupport.h"
#include "data/DbError.h"
#include "shell/VestaraApplication.h"
#include "ui/SlotGuard.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <stdexcept>

using namespace TestSupport;

Q_DECLARE_METATYPE(std::function<void()>)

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
        QString detail, beneath;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *w) {
            detail = static_cast<QMessageBox *>(w)->detailedText();
            beneath = static_cast<QMessageBox *>(w)->informativeText();
            pressButton(w, "OK");
        });
        // Delivered through the event loop, as a user's click would be.
        QTimer::singleShot(0, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
        QTRY_VERIFY(driver.handled());
        QCOMPARE(driver.seenTitle(), QString("Greska"));
        QCOMPARE(driver.seenText(), QString("Podaci nisu ispravni."));
        QCOMPARE(detail, QString("CHECK constraint failed: Ime"));
        QCOMPARE(beneath, QString()); // the message stays one sentence
        QVERIFY(!finished);

        bool later = false;
        QTimer::singleShot(0, this, [&] { later = true; });
        QTRY_VERIFY(later);
    }

    // Every kind of error stops the handler and is shown once, over the
    // window given (the main frame at start-up, before any handler runs).
    void guardShowsEachErrorOverItsWindow_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("database") << std::function<void()>([] {
            throw DbError(QStringLiteral("Baza podataka je zauzeta."), QStringLiteral("database is locked"));
        }) << "Baza podataka je zauzeta."
                                  << "database is locked";
        QTest::newRow("standard") << std::function<void()>([] { throw std::runtime_error("bad_alloc"); })
                                  << "Doslo je do neocekivane greske."
                                  << "bad_alloc";
        QTest::newRow("other") << std::function<void()>([] { throw 7; }) << "Doslo je do neocekivane greske."
                               << "";
    }

    void guardShowsEachErrorOverItsWindow()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QWidget window;
        QWidget *parent = nullptr;
        QString shownDetail;
        ModalDriver driver;
        driver.onNextModal([&](QWidget *w) {
            parent = w->parentWidget();
            shownDetail = static_cast<QMessageBox *>(w)->detailedText();
            pressButton(w, "OK");
        });
        QVERIFY(!SlotGuard::run(fail, &window));
        QVERIFY(driver.handled());
        QCOMPARE(parent, &window);
        QCOMPARE(driver.seenText(), text);
        QCOMPARE(shownDetail, detail);
        QVERIFY(SlotGuard::run([] {}, &window));
    }
};

int main(int argc, char **argv)
{
    VestaraApplication app(argc, argv);
    TestErrorDisplay test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errordisplay.moc"
