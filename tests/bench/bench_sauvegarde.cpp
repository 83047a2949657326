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
bool Moteur(const QString& fichier, const QStringList& sql)
{
    sqlite3* h = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    for (const QString& s : sql) {
        if (!ok)
            break;
        char* erreur = nullptr;
        ok = sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
        if (!ok)
            qWarning("%s: %s", qPrintable(s), erreur ? erreur : sqlite3_errmsg(h));
        sqlite3_free(erreur);
    }
    sqlite3_close_v2(h);
    return ok;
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

// The program's time over the engine's, wall clock and processor, and
// whether it keeps the aim (on the wall clock, what the user waits).
void Compare(const char* quoi, const QList<double>& programme, const QList<double>& programmeCpu,
             const QList<double>& moteur, const QList<double>& moteurCpu, double vise, QStringList& audela)
{
    const double rapport = Meilleur(programme) / qMax(Meilleur(moteur), 0.001);
    const double rapportCpu = Meilleur(programmeCpu) / qMax(Meilleur(moteurCpu), 0.001);
    const QString verdict = rapport <= vise
        ? QStringLiteral("kept")
        : QStringLiteral("missed by %1 %").arg((rapport / vise - 1) * 100, 0, 'f', 0);
    qInfo("  %s: %.2f times the engine's, processor %.2f (aim %.1f): %s", quoi, rapport, rapportCpu, vise,
          qPrintable(verdict));
    if (rapport > vise)
        audela << QStringLiteral("%1 %2 times the engine's").arg(QLatin1String(quoi)).arg(rapport, 0, 'f', 2);
    if (Mediane(programme) > AttenteVisible)
        qInfo("  %s: over %.0f ms, the program shows that it works", quoi, AttenteVisible);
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
    void cleanupTestCase() { m_appli.reset(); }

    // The backup, from the menu command to its box, beside VACUUM INTO of
    // the same file.
    void sauvegarde()
    {
        const QString reference = Dossier() + QStringLiteral("/reference.mdb");
        QList<double> moteur, moteurCpu, ms, cpu;
        // Each run of the program after one of the engine's, on the file
        // as the last backup left it: a shared machine slows both alike.
        for (int i = 0; i < NbMesures; ++i) {
            Mesure(
                [&] {
                    QVERIFY(Moteur(Chemin(), {VacuumInto(reference)}));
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
        qInfo("backup, command to its box (%d runs each):", NbMesures);
        Dit("VACUUM INTO, the engine alone", moteur, moteurCpu);
        Dit("the backup", ms, cpu);
        QStringList audela;
        Compare("the backup", ms, cpu, moteur, moteurCpu, RapportViseSauvegarde, audela);

        // Its steps alone: the cellar closed and opened again, the check of
        // the copy's pages, its flush to the disk.
        QList<double> rouvre, rouvreCpu, controle, controleCpu, disque, disqueCpu;
        Mesure(
            [&] {
                g_pAccesBase->Ferme();
                g_pAccesBase->Rouvre();
            },
            rouvre, rouvreCpu);
        QVERIFY(Moteur(Chemin(), {VacuumInto(reference)}));
        Mesure([&] { QVERIFY(Moteur(reference, {QStringLiteral("PRAGMA quick_check")})); }, controle, controleCpu);
        Mesure([&] { QVERIFY(Fichiers::VersLeDisque(reference, false)); }, disque, disqueCpu);
        QFile::remove(reference);
        qInfo("  its steps:");
        Dit("the cellar closed and opened again", rouvre, rouvreCpu);
        Dit("the check of the copy's pages (quick_check)", controle, controleCpu);
        Dit("the copy flushed to the disk", disque, disqueCpu);
        if (!audela.isEmpty())
            qWarning("beyond the aim: %s", qPrintable(audela.join(QStringLiteral(", "))));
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
        for (int i = 0; i < NbMesures; ++i) {
            Mesure(
                [&] {
                    QVERIFY(Moteur(copie, {QStringLiteral("PRAGMA integrity_check"), VacuumInto(reference)}));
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
        qInfo("restore, OK to its box (%d runs each):", NbMesures);
        Dit("integrity check and VACUUM INTO, the engine alone", moteur, moteurCpu);
        Dit("the restore", ms, cpu);
        QStringList audela;
        Compare("the restore", ms, cpu, moteur, moteurCpu, RapportViseRestauration, audela);

        // Its steps alone: the check of a copy (the engine's integrity check
        // included), and the program showing the cellar it opened again.
        QList<double> verifie, verifieCpu, vue, vueCpu;
        Mesure([&] { QCOMPARE(CopieBase::Verifie(copie), QStringLiteral("6.00")); }, verifie, verifieCpu);
        Mesure([&] { g_CView->BaseRemplacee(); }, vue, vueCpu);
        qInfo("  its steps:");
        Dit("the whole check of the copy", verifie, verifieCpu);
        Dit("the tree and the pages filled again", vue, vueCpu);
        QFile::remove(copie);
        if (!audela.isEmpty())
            qWarning("beyond the aim: %s", qPrintable(audela.join(QStringLiteral(", "))));
    }

private:
    QString Chemin() const { return m_appli->fichier.Chemin(); }
    QString Dossier() const { return m_appli->fichier.Dossier(); }

    Fixture::HorlogeFixee m_horloge;
    std::unique_ptr<Fixture::Appli> m_appli;
};

TONNELIX_TEST(BenchSauvegarde)
#include "bench_sauvegarde.moc"
