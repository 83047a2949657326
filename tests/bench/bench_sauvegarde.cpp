// How long a backup and a restore take in the generated cellar (10,000
// purchases, or TONNELIX_BENCH_ACHATS), as the user waits for them: the
// backup from the menu command to its box, the restore from OK in its
// dialog to its box. Each beside the engine doing the same work in this
// process through its C interface: VACUUM INTO of the same file for the
// backup; the integrity check of the copy and VACUUM INTO of it for the
// restore. Then what each step of them costs alone. Run by the "benchmark"
// target.
#include "cavegeneree.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/sauvegarde.h"
#include "core/db/copiebase.h"
#include "core/services/boites.h"
#include "core/services/fichiers.h"
#include "core/services/horloge.h"
#include "core/vuecave.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <sqlite3.h>

using namespace Banc;

namespace {

// The aims: the backup within this factor of VACUUM INTO, the restore of
// the integrity check and VACUUM INTO.
constexpr double RapportViseSauvegarde = 2.0;
constexpr double RapportViseRestauration = 1.5;
// What the user waits for longer than this shows that the program works.
constexpr double AttenteVisible = 500.0;

// Runs the statements on the file through a connection of the engine's
// own, opened and closed around them; false (and a warning) when one fails.
// Opened for writing (nothing is written to it): the engine copies a file
// it opened read only three times more slowly.
bool Execute(const QString& fichier, const QStringList& sql)
{
    const Moteur m(fichier, SQLITE_OPEN_READWRITE);
    return m.Ouvert() && std::all_of(sql.begin(), sql.end(), [&](const QString& s) { return m.Execute(s); });
}

QString VacuumInto(const QString& cible)
{
    return QStringLiteral("VACUUM INTO '%1'").arg(QString(cible).replace(QLatin1Char('\''), QStringLiteral("''")));
}

void Dit(const char* quoi, const QList<double>& ms, const QList<double>& cpu)
{
    qInfo("  %s: %.1f ms (median %.1f), processor %.1f ms (median %.1f)", quoi, Meilleur(ms), Mediane(ms),
          Meilleur(cpu), Mediane(cpu));
}

// The program's time over the engine's, judged on the wall clock: a copy
// waits for the disk, which processor times leave out on both sides. The
// processor times' ratio is said beside it.
void Compare(Buts& buts, const QString& quoi, const QList<double>& programme, const QList<double>& programmeCpu,
             const QList<double>& moteur, const QList<double>& moteurCpu, double vise)
{
    const double reference = Meilleur(moteur);
    const double rapport = reference > 0 ? Meilleur(programme) / reference : std::nan("");
    const double rapportCpu = Meilleur(moteurCpu) > 0 ? Meilleur(programmeCpu) / Meilleur(moteurCpu) : std::nan("");
    buts.AuPlus(quoi, rapport, vise, QStringLiteral("times the engine (processor %1)").arg(rapportCpu, 0, 'f', 2));
    if (Mediane(programme) > AttenteVisible)
        qInfo("  %s: over %.0f ms, the program shows that it works", qPrintable(quoi), AttenteVisible);
}

// The boxes shown while it lives, each answered OK, and the time from
// Demarre() to the first of them, wall clock and processor, in ms.
class JusquALaBoite {
public:
    JusquALaBoite()
    {
        Boites::FixeRepondeurMessage([this](const Boites::Demande& d) {
            if (ms < 0) {
                ms = m_chrono.nsecsElapsed() / 1e6;
                cpu = ProcesseurMs() - m_debutCpu;
            }
            textes << d.texte;
            return QMessageBox::Ok;
        });
    }
    ~JusquALaBoite() { Boites::FixeRepondeurMessage({}); }
    JusquALaBoite(const JusquALaBoite&) = delete;
    JusquALaBoite& operator=(const JusquALaBoite&) = delete;
    void Demarre()
    {
        m_debutCpu = ProcesseurMs();
        m_chrono.start();
    }
    double ms = -1;
    double cpu = -1;
    QStringList textes;

private:
    QElapsedTimer m_chrono;
    double m_debutCpu = 0;
};

} // namespace

class BenchSauvegarde : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        m_horloge.Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        m_appli = std::make_unique<Fixture::Appli>();
        QVERIFY(m_appli->Demarre());
        GenereCave();
        // The tree shows the cellar as after a start.
        ReconstruitArbre();
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats());
        // Its journal emptied into it, as a backup leaves it.
        g_pAccesBase->Rouvre();
        qInfo("%d purchases, a file of %.1f MB", NbAchats(), QFileInfo(Chemin()).size() / 1e6);
    }
    void cleanupTestCase()
    {
        m_buts.Dit();
        m_appli.reset();
    }

    // The backup, from the menu command to its box, beside VACUUM INTO of
    // the same file.
    void sauvegarde()
    {
        const QString reference = Dossier() + QStringLiteral("/reference.mdb");
        QList<double> moteur, moteurCpu, ms, cpu;
        // Each run of the program after one of the engine's, on the file
        // as the last backup left it: a shared machine slows both alike.
        for (int i = 0; i < Fois(NbMesures); ++i) {
            Mesure(
                [&] {
                    QVERIFY(Execute(Chemin(), {VacuumInto(reference)}));
                    QFile::remove(reference);
                },
                moteur, moteurCpu, 1);
            // A minute of its own for each copy.
            Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(11, i)));
            const QString copie =
                Dossier() + Horloge::Maintenant().toString(QStringLiteral("/'Save'yyyyMMddHHmm'.mdb'"));
            {
                JusquALaBoite boite;
                boite.Demarre();
                m_appli->Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
                QCOMPARE(boite.textes, QStringList{QStringLiteral("Votre base à été sauvé sous :\n") + copie});
                ms << boite.ms;
                cpu << boite.cpu;
            }
            QVERIFY(QFile::remove(copie));
        }
        qInfo("backup, command to its box (%d runs each):", Fois(NbMesures));
        Dit("VACUUM INTO, the engine alone", moteur, moteurCpu);
        Dit("the backup", ms, cpu);
        Compare(m_buts, QStringLiteral("the backup beside VACUUM INTO"), ms, cpu, moteur, moteurCpu,
                RapportViseSauvegarde);

        // Its steps alone: the cellar closed and opened again, the check of
        // the copy's pages, its flush to the disk.
        QList<double> rouvre, rouvreCpu, controle, controleCpu, disque, disqueCpu;
        Mesure(
            [&] {
                g_pAccesBase->Ferme();
                g_pAccesBase->Rouvre();
            },
            rouvre, rouvreCpu);
        QVERIFY(Execute(Chemin(), {VacuumInto(reference)}));
        Mesure([&] { QVERIFY(Execute(reference, {QStringLiteral("PRAGMA quick_check")})); }, controle, controleCpu);
        Mesure([&] { QVERIFY(Fichiers::VersLeDisque(reference, false)); }, disque, disqueCpu);
        QFile::remove(reference);
        qInfo("  its steps:");
        Dit("the cellar closed and opened again", rouvre, rouvreCpu);
        Dit("the check of the copy's pages (quick_check)", controle, controleCpu);
        Dit("the copy flushed to the disk", disque, disqueCpu);
    }

    // The restore, from OK in its dialog to its box, beside the integrity
    // check and VACUUM INTO of the copy.
    void restauration()
    {
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
        const QString copie = Dossier() + QStringLiteral("/Save202406151200.mdb");
        CopieBase::Copie(Chemin(), copie);
        const QString reference = Dossier() + QStringLiteral("/reference.mdb");
        QList<double> moteur, moteurCpu, ms, cpu;
        for (int i = 0; i < Fois(NbMesures); ++i) {
            Mesure(
                [&] {
                    QVERIFY(Execute(copie, {QStringLiteral("PRAGMA integrity_check"), VacuumInto(reference)}));
                    QFile::remove(reference);
                },
                moteur, moteurCpu, 1);
            Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(12, 1 + i)));
            JusquALaBoite boite;
            Fixture::QuandDialogue([&](QWidget* w) {
                auto* dlg = qobject_cast<CDRestauration*>(w);
                if (!dlg)
                    return false;
                QTreeWidget* liste = dlg->m_ListSauvegarde;
                for (int k = 0; k < liste->topLevelItemCount(); ++k)
                    if (liste->topLevelItem(k)->data(0, Qt::UserRole).toString() == QFileInfo(copie).fileName())
                        liste->setCurrentItem(liste->topLevelItem(k));
                boite.Demarre();
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
                return true;
            });
            m_appli->Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
            QCOMPARE(boite.textes.size(), 1);
            QVERIFY2(boite.textes.first().startsWith(QStringLiteral("Votre base à été restaurer !")),
                     qPrintable(boite.textes.first()));
            ms << boite.ms;
            cpu << boite.cpu;
            // The cellar it replaced, kept beside it.
            for (const QString& g : QDir(Dossier()).entryList({QStringLiteral("*-avant-restauration*")}))
                QVERIFY(QFile::remove(Dossier() + QLatin1Char('/') + g));
        }
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats());
        qInfo("restore, OK to its box (%d runs each):", Fois(NbMesures));
        Dit("integrity check and VACUUM INTO, the engine alone", moteur, moteurCpu);
        Dit("the restore", ms, cpu);
        Compare(m_buts, QStringLiteral("the restore beside the integrity check and VACUUM INTO"), ms, cpu, moteur,
                moteurCpu, RapportViseRestauration);

        // Its steps alone: the check of a copy (the engine's integrity check
        // included), and the program showing the cellar it opened again.
        QList<double> verifie, verifieCpu, vue, vueCpu;
        Mesure([&] { QCOMPARE(CopieBase::Verifie(copie), QStringLiteral("6.00")); }, verifie, verifieCpu);
        Mesure([&] { g_CView->BaseRemplacee(); }, vue, vueCpu);
        qInfo("  its steps:");
        Dit("the whole check of the copy", verifie, verifieCpu);
        Dit("the tree and the pages filled again", vue, vueCpu);
        QFile::remove(copie);
    }

private:
    QString Chemin() const { return m_appli->fichier.Chemin(); }
    QString Dossier() const { return m_appli->fichier.Dossier(); }

    Fixture::HorlogeFixee m_horloge;
    std::unique_ptr<Fixture::Appli> m_appli;
    Buts m_buts;
};

TONNELIX_TEST(BenchSauvegarde)
#include "bench_sauvegarde.moc"
