// The dialogs' base: the start-up runs once, before the dialog first shows,
// whichever way it is opened; a start-up may end the dialog, which then
// never shows and gives its result at once.
#include "commun/testmain.h"
#include "core/dialogue.h"

#include <QTimer>

namespace {

// A dialog whose start-up gives a chosen result, and may end it.
class Essai : public CDialogue {
public:
    Essai(bool reussit, SiEchec siEchec, const QString& fin)
        : CDialogue(nullptr, siEchec),
          m_reussit(reussit),
          m_fin(fin)
    {
    }
    int demarrages = 0;
    bool visibleAuDemarrage = false;

protected:
    bool OnInitDialog() override
    {
        ++demarrages;
        visibleAuDemarrage = isVisible();
        if (m_fin == QLatin1String("accept"))
            accept();
        else if (m_fin == QLatin1String("reject"))
            reject();
        return m_reussit;
    }

private:
    bool m_reussit;
    QString m_fin;
};

} // namespace

class TestDialogue : public QObject {
    Q_OBJECT
private slots:
    void demarrage_data()
    {
        QTest::addColumn<bool>("reussit");     // what the start-up gives
        QTest::addColumn<bool>("ferme");       // made with SiEchec::Ferme
        QTest::addColumn<QString>("fin");      // what the start-up calls: "", "accept", "reject"
        QTest::addColumn<bool>("montreAvant"); // show() before exec()
        QTest::addColumn<bool>("vu");          // the dialog shows (the user then takes it: Accepted)
        QTest::addColumn<int>("resultat");
        // clang-format off
        QTest::newRow("réussi")                     << true  << false << ""       << false << true  << int(QDialog::Accepted);
        QTest::newRow("réussi, Ferme")              << true  << true  << ""       << false << true  << int(QDialog::Accepted);
        QTest::newRow("échec, Ouvre")               << false << false << ""       << false << true  << int(QDialog::Accepted);
        QTest::newRow("échec, Ferme")               << false << true  << ""       << false << false << int(QDialog::Rejected);
        QTest::newRow("reject au démarrage")        << true  << false << "reject" << false << false << int(QDialog::Rejected);
        QTest::newRow("accept au démarrage")        << true  << false << "accept" << false << false << int(QDialog::Accepted);
        QTest::newRow("reject, puis échec Ferme")   << false << true  << "reject" << false << false << int(QDialog::Rejected);
        QTest::newRow("show puis exec")             << true  << false << ""       << true  << true  << int(QDialog::Accepted);
        QTest::newRow("show puis exec, échec Ferme") << false << true << ""       << true  << false << int(QDialog::Rejected);
        QTest::newRow("show puis exec, reject")     << true  << false << "reject" << true  << false << int(QDialog::Rejected);
        // clang-format on
    }
    void demarrage()
    {
        QFETCH(bool, reussit);
        QFETCH(bool, ferme);
        QFETCH(QString, fin);
        QFETCH(bool, montreAvant);
        QFETCH(bool, vu);
        QFETCH(int, resultat);
        Essai d(reussit, ferme ? CDialogue::SiEchec::Ferme : CDialogue::SiEchec::Ouvre, fin);
        // The user takes the dialog as soon as it shows (shown first, it
        // is not the modal one).
        bool montre = false;
        QTimer utilisateur;
        utilisateur.setInterval(20);
        connect(&utilisateur, &QTimer::timeout, this, [&] {
            if (d.isVisible()) {
                montre = true;
                d.accept();
            }
        });
        utilisateur.start();
        if (montreAvant) {
            d.show();
            QCOMPARE(d.isVisible(), vu);
            QCOMPARE(d.demarrages, 1);
        }
        QCOMPARE(d.exec(), resultat);
        QCOMPARE(montre, vu);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), resultat);
        QCOMPARE(d.demarrages, 1);
        QVERIFY(!d.visibleAuDemarrage);
        // Asked again, the start-up gives its result without running.
        QCOMPARE(d.Initialise(), reussit);
        QCOMPARE(d.demarrages, 1);
    }
};

TONNELIX_TEST(TestDialogue)
#include "tst_dialogue.moc"
