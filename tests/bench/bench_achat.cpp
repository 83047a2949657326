// How long recording one purchase takes, from the click on page 2's
// "Enregistrer" to the question that follows the write, in the generated
// cellar (10,000 purchases, or TONNELIX_BENCH_ACHATS) beside the same save
// in a cellar of the same wine types without any purchase, and the memory
// it takes.
#include "cavegeneree.h"
#include "cellar/cpage2.h"
#include "cellar/outilsachat.h"
#include "commun/testmain.h"
#include "core/services/boites.h"
#include "core/services/horloge.h"

#include <QPushButton>

using namespace Banc;

namespace {

// The saves of one cellar: wall clock and processor time from the click to
// the question, in ms, and the most the resident memory's peak rose
// meanwhile (the first save included).
struct Enregistrements {
    QList<double> ms, cpu;
    qint64 picMax = 0;
};

// The aim: the save in a full cellar within this factor of the save in an
// empty one.
constexpr double RapportViseAchat = 2.0;

} // namespace

class BenchAchat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_horloge.Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        QLocale::setDefault(QLocale(QLocale::French));
    }
    void cleanupTestCase() { Boites::FixeRepondeurMessage({}); }

    void enregistrement()
    {
        Enregistrements vide, pleine;
        enregistre(0, vide);
        if (QTest::currentTestFailed())
            return;
        enregistre(NbAchats(), pleine);
        if (QTest::currentTestFailed())
            return;
        const auto dit = [](const char* quoi, const Enregistrements& e) {
            qInfo("  %s: %.2f ms (median %.2f), processor %.2f ms (median %.2f); resident memory up %.1f MB at most",
                  quoi, Meilleur(e.ms), Mediane(e.ms), Meilleur(e.cpu), Mediane(e.cpu), e.picMax / 1e6);
        };
        qInfo("recording a purchase, click to its question (%d saves each):", Fois(NbMesures));
        dit("empty cellar", vide);
        dit(qPrintable(QStringLiteral("%1 purchases").arg(NbAchats())), pleine);
        qInfo("  %.2f times the empty cellar's (processor %.2f)", Rapport(Meilleur(pleine.ms), Meilleur(vide.ms)),
              Rapport(Meilleur(pleine.cpu), Meilleur(vide.cpu)));
        Buts buts;
        buts.AuPlus(QStringLiteral("recording a purchase beside an empty cellar"),
                    Rapport(Meilleur(pleine.cpu), Meilleur(vide.cpu)), RapportViseAchat,
                    QStringLiteral("times the empty cellar's (processor)"));
        // Flat: what a save takes does not grow with the cellar (a few
        // pages of the file and of the heap at most).
        buts.AuPlus(QStringLiteral("recording a purchase, resident memory beyond the empty cellar's"),
                    (pleine.picMax - vide.picMax) / 1e6, 4 * 1024 * 1024 / 1e6, QStringLiteral("MB"));
        buts.Dit();
    }

private:
    Fixture::HorlogeFixee m_horloge;

    // The generated cellar of `achats` purchases, page 2 filled in once with
    // a purchase of Jura, L'Étoile, then saved once and NbMesures times
    // more; each save answered No to the placement question.
    void enregistre(int achats, Enregistrements& e)
    {
        Fixture::BaseOuverte base(QStringLiteral("6.00"), true);
        GenereCave(achats);
        g_pAccesBase->Execute(QStringLiteral("UPDATE TYPEVIN SET Nic = 'FR' WHERE Type = 'Jura'"));
        if (Fixture::Valeur(QStringLiteral("SELECT count(*) FROM PAYS WHERE Nic = 'FR'")).toInt() == 0)
            Fixture::AjoutePays(QStringLiteral("FR"), QStringLiteral("FRANCE"));
        CPage2 page;
        QVERIFY(page.Initialise());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(Fixture::Remplit(&page, Fixture::Saisie()));

        QElapsedTimer chrono;
        double debutCpu = 0, ms = -1, cpu = -1;
        qint64 pic = 0;
        QStringList autres;
        Boites::FixeRepondeurMessage([&](const Boites::Demande& d) {
            if (d.texte.startsWith(QStringLiteral("Votre enregistrement a été effectué !")) && ms < 0) {
                ms = chrono.nsecsElapsed() / 1e6;
                cpu = ProcesseurMs() - debutCpu;
                pic = PicResidente();
            } else {
                autres << d.texte;
            }
            return QMessageBox::No;
        });
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), achats);
        // A first save, not timed: what the program does once (its first
        // statements, its first box) is not the cellar's. Its memory counts:
        // later saves find the heap it left.
        RemetPic();
        const qint64 residente = Residente();
        chrono.start();
        QTest::mouseClick(page.m_BEnreg, Qt::LeftButton);
        QVERIFY2(ms >= 0 && autres.isEmpty(), qPrintable(autres.join(QStringLiteral(" | "))));
        e.picMax = pic - residente;
        const int avant = Fixture::Compte(QStringLiteral("CAVE"));
        for (int i = 0; i < Fois(NbMesures); ++i) {
            RemetPic();
            const qint64 residente = Residente();
            ms = -1;
            debutCpu = ProcesseurMs();
            chrono.start();
            QTest::mouseClick(page.m_BEnreg, Qt::LeftButton);
            QVERIFY2(ms >= 0 && autres.isEmpty(), qPrintable(autres.join(QStringLiteral(" | "))));
            e.ms << ms;
            e.cpu << cpu;
            e.picMax = qMax(e.picMax, pic - residente);
        }
        Boites::FixeRepondeurMessage({});
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), avant + Fois(NbMesures));
    }
};

TONNELIX_TEST(BenchAchat)
#include "bench_achat.moc"
