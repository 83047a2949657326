// How long the handheld exchange file takes to import (10,000 lines, or
// TONNELIX_BENCH_ACHATS, into the starter cellar) beside the engine adding
// the same rows from a CSV file as the sqlite3 program's ".import" does, and
// to export those purchases beside the engine writing the same rows to a
// file. Both from the click on the dialog's button to its box.
#include "cavegeneree.h"
#include "cellar/dchoiximport.h"
#include "cellar/fichierechange.h"
#include "commun/fixture.h"
#include "commun/testmain.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

using namespace Banc;

namespace {

const int NbLignes = NbAchats();
constexpr int NbEssais = 7;
// The aims, for 10,000 lines and as many times more for more lines: the
// import under 1 s, the export under 0.5 s; the import within 5 times the
// engine's, the export within 2 times.
constexpr double ImportViseMs = 1000;
constexpr double RapportImportVise = 5.0;
constexpr double ExportViseMs = 500;
constexpr double RapportExportVise = 2.0;

bool ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// The dialog of the mode on the file, opened as the program opens it; the
// wall clock and processor time from the click on its first button to the
// end of its work, in ms; the texts of its boxes.
struct Clic {
    double ms = 0, cpu = 0;
    QStringList boites;
};
Clic clique(const QString& fichier, CDChoixImport::Mode mode)
{
    Clic c;
    Fixture::Repondeur r;
    CDChoixImport dlg(nullptr, fichier, mode);
    dlg.show();
    // Adding is what the dialog offers first.
    if (mode == CDChoixImport::Mode::Import && !dlg.m_RadioAjout->isChecked())
        return c;
    QElapsedTimer chrono;
    const double debut = ProcesseurMs();
    chrono.start();
    QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
    c.ms = chrono.nsecsElapsed() / 1e6;
    c.cpu = ProcesseurMs() - debut;
    c.boites = r.Textes();
    return c;
}

} // namespace

class BenchEchange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        // The purchases of the starter's wine types, as the handheld
        // writes them, and the same rows as CSV for the engine.
        QList<QPair<QString, QString>> types;
        auto rs = g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT Type, Appellation FROM TYPEVIN"));
        for (; !rs->IsEOF(); rs->MoveNext())
            types << qMakePair(rs->Texte(QStringLiteral("Type")), rs->Texte(QStringLiteral("Appellation")));
        rs.reset();
        QRandomGenerator alea(20241216);
        QByteArray fichier, csv;
        for (int i = 0; i < NbLignes; ++i) {
            FichierEchange::Achat a;
            const auto& t = types[alea.bounded(int(types.size()))];
            a.type = t.first;
            a.appellation = t.second;
            a.date = QStringLiteral("%1/%2/%3")
                         .arg(1 + alea.bounded(28), 2, 10, QLatin1Char('0'))
                         .arg(1 + alea.bounded(12), 2, 10, QLatin1Char('0'))
                         .arg(1990 + alea.bounded(35));
            a.millesime = 1970 + alea.bounded(54);
            a.cru = i % 3 ? QString() : QStringLiteral("Grand Cru Classé");
            a.nom = QStringLiteral("Château d'Achat n°%1").arg(i);
            a.nbAchat = 1 + alea.bounded(24);
            a.stock = alea.bounded(int(a.nbAchat) + 1);
            a.prix = alea.bounded(100000) / 100.0 * a.nbAchat;
            QString ligne;
            QCOMPARE(FichierEchange::EcritLigne(a, &ligne), FichierEchange::Defaut::Aucun);
            fichier += FichierEchange::Octets(ligne);
            QStringList champs = ligne.split(QLatin1Char('/'));
            csv += champs.join(QLatin1Char(',')).toUtf8() + '\n';
        }
        m_fichier = m_dossier.filePath(QStringLiteral("import.txt"));
        m_csv = m_dossier.filePath(QStringLiteral("import.csv"));
        QVERIFY(ecrit(m_fichier, fichier));
        QVERIFY(ecrit(m_csv, csv));
    }

    void cleanupTestCase()
    {
        m_buts.Dit();
        m_base.reset();
    }

    // The whole import of the dialog (read, checks, type lookups, one
    // transaction), into the starter cellar emptied of purchases each time;
    // beside the engine adding the same rows as texts to a table of the
    // same columns, in one transaction, in a file of the cellar's journal.
    void import()
    {
        QList<double> ms, cpu;
        for (int i = 0; i < Fois(NbEssais); ++i) {
            g_pAccesBase->Execute(QStringLiteral("DELETE FROM CAVE"));
            const Clic c = clique(m_fichier, CDChoixImport::Mode::Import);
            QCOMPARE(
                c.boites,
                QStringList{QStringLiteral("Votre importation a été effectuée !\n%1 achats importés.").arg(NbLignes)});
            QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbLignes);
            ms << c.ms;
            cpu << c.cpu;
        }

        Moteur moteur(m_dossier.filePath(QStringLiteral("moteur.db")), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QVERIFY(moteur.Execute(QStringLiteral("PRAGMA journal_mode=WAL")));
        QList<double> m, mCpu;
        qint64 lignes = 0;
        for (int i = 0; i < Fois(NbEssais); ++i) {
            QVERIFY(moteur.Execute(QStringLiteral(
                "DROP TABLE IF EXISTS achats; CREATE TABLE achats (date TEXT, millesime INTEGER, type TEXT, "
                "appellation TEXT, cru TEXT, nom TEXT, nbachat INTEGER, stock INTEGER, unitaire REAL, total REAL, "
                "monnaie TEXT)")));
            Mesure([&] { lignes = moteur.Importe(m_csv, QStringLiteral("achats"), 11); }, m, mCpu, 1);
            QCOMPARE(lignes, qint64(NbLignes));
        }
        juge("import", "adding the same rows", ms, cpu, m, mCpu, ImportViseMs, RapportImportVise);
    }

    // The export of the imported purchases, the file written anew; beside
    // the engine writing the same rows to a file, their fields parted as
    // the exchange file's are.
    void exportation()
    {
        if (Fixture::Compte(QStringLiteral("CAVE")) != NbLignes)
            QSKIP("the import did not run");
        const QString sortie = m_dossier.filePath(QStringLiteral("export.txt"));
        QList<double> ms, cpu;
        for (int i = 0; i < Fois(NbEssais); ++i) {
            QFile::remove(sortie);
            const Clic c = clique(sortie, CDChoixImport::Mode::Export);
            QCOMPARE(
                c.boites,
                QStringList{QStringLiteral("Votre Exportation a été effectuée !\n%1 achats exportés.").arg(NbLignes)});
            ms << c.ms;
            cpu << c.cpu;
        }
        QFile f(sortie);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(FichierEchange::Lignes(f.readAll()).size(), NbLignes);

        const Requete requete{QStringLiteral("SELECT CAVE.[Date Achat], CAVE.Millesime, TYPEVIN.Type, "
                                             "TYPEVIN.Appellation, CAVE.Cru, CAVE.[Nom vin], CAVE.[Nbr Achat], "
                                             "CAVE.Stock, CAVE.[Prix Achat] FROM CAVE INNER JOIN TYPEVIN ON "
                                             "TYPEVIN.[Index] = CAVE.RelType ORDER BY CAVE.rowid"),
                              {}};
        const QString fichier = m_dossier.filePath(QStringLiteral("moteur.txt"));
        const Moteur moteur(m_base->Chemin());
        QList<double> m, mCpu;
        qint64 lignes = 0;
        Mesure([&] { lignes = moteur.Imprime({requete}, fichier, "/"); }, m, mCpu, NbEssais);
        QCOMPARE(lignes, qint64(NbLignes));
        juge("export", "writing the same rows to a file", ms, cpu, m, mCpu, ExportViseMs, RapportExportVise);
    }

private:
    // Says the dialog's figures beside the engine's, and judges them: at
    // most `viseMs` for 10,000 lines (as many times more for more lines),
    // at most `rapportVise` times the engine's processor time.
    void juge(const char* quoi, const char* moteurFait, const QList<double>& ms, const QList<double>& cpu,
              const QList<double>& m, const QList<double>& mCpu, double viseMs, double rapportVise)
    {
        qInfo("%s of %d lines: %.1f ms (median %.1f), processor %.1f ms (median %.1f)", quoi, NbLignes, Meilleur(ms),
              Mediane(ms), Meilleur(cpu), Mediane(cpu));
        qInfo("  the engine %s: %.1f ms (median %.1f), processor %.1f ms (median %.1f); %.2f times the engine "
              "(processor %.2f)",
              moteurFait, Meilleur(m), Mediane(m), Meilleur(mCpu), Mediane(mCpu), Rapport(Meilleur(ms), Meilleur(m)),
              Rapport(Meilleur(cpu), Meilleur(mCpu)));
        const QString nom = QString::fromLatin1(quoi);
        m_buts.AuPlusMs(nom, Meilleur(ms), Meilleur(cpu), viseMs * qMax(1.0, NbLignes / 10000.0));
        m_buts.AuPlus(nom + QStringLiteral(" beside the engine"), Rapport(Meilleur(cpu), Meilleur(mCpu)), rapportVise,
                      QStringLiteral("times the engine (processor)"));
    }

    QTemporaryDir m_dossier;
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QString m_fichier;
    QString m_csv;
    Buts m_buts;
};

TONNELIX_TEST(BenchEchange)
#include "bench_echange.moc"
