// How long the handheld exchange file takes to import (10,000 lines, or
// TONNELIX_BENCH_ACHATS, into the starter cellar) beside the sqlite3 program
// importing the same rows as CSV, and to export those purchases beside
// sqlite3 writing the same rows to a file. Run by the "benchmark" target,
// never by ctest.
#include "cavegeneree.h"
#include "cellar/dchoiximport.h"
#include "cellar/fichierechange.h"
#include "commun/fixture.h"
#include "commun/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace {

const int NbLignes = Banc::NbAchats();
constexpr int NbMesures = 7;
// The aims: the import under 1 s and within 5 times sqlite3's; the export
// under 0.5 s.
constexpr double ImportViseMs = 1000;
constexpr double RapportVise = 5.0;
constexpr double ExportViseMs = 500;

using Banc::Mediane;
using Banc::Meilleur;

bool ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// Wall time of one sqlite3 run of the script on a new database, in ms.
double sqlite3Ms(const QString& programme, const QString& base, const QString& script)
{
    QFile::remove(base);
    QProcess p;
    QElapsedTimer chrono;
    chrono.start();
    p.start(programme, {QStringLiteral("-batch"), base});
    if (!p.waitForStarted())
        return -1;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return chrono.nsecsElapsed() / 1e6;
}

} // namespace

class BenchEchange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        // 10,000 purchases of the starter's wine types, as the handheld
        // writes them, and the same rows as CSV for sqlite3.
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

    void cleanupTestCase() { m_base.reset(); }

    // The whole import of the dialog (read, checks, type lookups, one
    // transaction), into the starter cellar emptied of purchases each time.
    void import()
    {
        QList<double> temps;
        for (int i = 0; i < NbMesures; ++i) {
            g_pAccesBase->Execute(QStringLiteral("DELETE FROM CAVE"));
            Fixture::Repondeur r;
            CDChoixImport dlg(nullptr, m_fichier, CDChoixImport::Mode::Import);
            QElapsedTimer chrono;
            chrono.start();
            dlg.OnOK();
            temps << chrono.nsecsElapsed() / 1e6;
            QCOMPARE(
                r.Textes(),
                QStringList{QStringLiteral("Votre importation a été effectuée !\n%1 achats importés.").arg(NbLignes)});
            QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbLignes);
        }
        m_import = Meilleur(temps);
        qInfo("import of %d lines: %.1f ms (median %.1f)", NbLignes, m_import, Mediane(temps));
        // Aims are said, not failed: the figures are what the run is for.
        if (m_import >= ImportViseMs)
            qWarning("beyond the aim: the import takes 1 s or more");
    }

    // sqlite3 importing the same rows as CSV into a table of the same
    // columns, in one transaction; its start and the table's creation
    // (measured alone) taken off.
    void besideSqlite3()
    {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("the sqlite3 program is not installed");
        const QString table = QStringLiteral(
            "CREATE TABLE achats (date TEXT, millesime INTEGER, type TEXT, appellation TEXT, cru TEXT, nom TEXT, "
            "nbachat INTEGER, stock INTEGER, unitaire REAL, total REAL, monnaie TEXT);\n");
        const QString base = m_dossier.filePath(QStringLiteral("sqlite3.db"));
        QList<double> seul, avecImport;
        for (int i = 0; i < NbMesures; ++i) {
            seul << sqlite3Ms(sqlite3, base, table);
            avecImport << sqlite3Ms(sqlite3, base,
                                    table + QStringLiteral("BEGIN;\n.import --csv %1 achats\nCOMMIT;\n").arg(m_csv));
        }
        QVERIFY(!seul.contains(-1) && !avecImport.contains(-1));
        QProcess compte;
        compte.start(sqlite3, {base, QStringLiteral("SELECT count(*) FROM achats")});
        QVERIFY(compte.waitForFinished());
        QCOMPARE(compte.readAllStandardOutput().trimmed(), QByteArray::number(NbLignes));
        const double moteur = std::max(0.1, Meilleur(avecImport) - Meilleur(seul));
        qInfo("sqlite3 .import of the same rows: %.1f ms (process %.1f ms, of which start and table %.1f ms)", moteur,
              Meilleur(avecImport), Meilleur(seul));
        if (m_import > 0) {
            qInfo("import / sqlite3: %.2f (aim: under %.1f)", m_import / moteur, RapportVise);
            if (m_import > RapportVise * moteur)
                qWarning("beyond the aim: the import is more than 5 times slower than sqlite3");
        }
    }

    // The export of the cellar of 10,000 purchases, the file written anew.
    void exportation()
    {
        if (Fixture::Compte(QStringLiteral("CAVE")) != NbLignes)
            QSKIP("the import did not run");
        const QString sortie = m_dossier.filePath(QStringLiteral("export.txt"));
        QList<double> temps;
        for (int i = 0; i < NbMesures; ++i) {
            QFile::remove(sortie);
            Fixture::Repondeur r;
            CDChoixImport dlg(nullptr, sortie, CDChoixImport::Mode::Export);
            QElapsedTimer chrono;
            chrono.start();
            dlg.OnOK();
            temps << chrono.nsecsElapsed() / 1e6;
            QCOMPARE(
                r.Textes(),
                QStringList{QStringLiteral("Votre Exportation a été effectuée !\n%1 achats exportés.").arg(NbLignes)});
        }
        QFile f(sortie);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(FichierEchange::Lignes(f.readAll()).size(), NbLignes);
        qInfo("export of %d purchases: %.1f ms (median %.1f)", NbLignes, Meilleur(temps), Mediane(temps));
        // sqlite3 writing the same rows to a file, its fields parted as the
        // exchange file's are.
        QList<double> moteur, moteurCpu;
        const QString requete = QStringLiteral(
            "SELECT CAVE.[Date Achat], CAVE.Millesime, TYPEVIN.Type, TYPEVIN.Appellation, CAVE.Cru, CAVE.[Nom vin], "
            "CAVE.[Nbr Achat], CAVE.Stock, CAVE.[Prix Achat] FROM CAVE INNER JOIN TYPEVIN ON TYPEVIN.[Index] = "
            "CAVE.RelType ORDER BY CAVE.rowid");
        const QString fichier = m_dossier.filePath(QStringLiteral("sqlite3.txt"));
        if (Banc::Sqlite3(m_base->Chemin(), {requete}, NbMesures, moteur, moteurCpu, fichier, QStringLiteral("/"))) {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll().count('\n'), NbLignes);
            qInfo("sqlite3 writing the same rows to a file: %.1f ms (median %.1f); export / sqlite3: %.2f",
                  Meilleur(moteur), Mediane(moteur), Meilleur(temps) / qMax(Meilleur(moteur), 0.001));
        }
        if (Meilleur(temps) >= ExportViseMs * qMax(1, NbLignes / 10000))
            qWarning("beyond the aim: the export takes 0.5 s or more (for 10,000)");
    }

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QString m_fichier;
    QString m_csv;
    double m_import = 0;
};

TONNELIX_TEST(BenchEchange)
#include "bench_echange.moc"
