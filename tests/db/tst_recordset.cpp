// The record sets and the routines around the current one.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/sqlinterne.h"

#include <QSqlDatabase>
#include <sqlite3.h>

namespace {

// Counts the rows the engine hands out on the program's connection while
// it lives, whatever statement asks for them.
class LignesLues {
public:
    LignesLues() : m_h(SqlInterne::Moteur(QSqlDatabase::database(g_pAccesBase->Connexion(), false)))
    {
        sqlite3_trace_v2(m_h, SQLITE_TRACE_ROW, &LignesLues::ligne, this);
    }
    ~LignesLues() { sqlite3_trace_v2(m_h, 0, nullptr, nullptr); }
    int nombre = 0;

private:
    static int ligne(unsigned, void* moi, void*, void*)
    {
        ++static_cast<LignesLues*>(moi)->nombre;
        return 0;
    }
    sqlite3* m_h;
};

// So many purchases named "Achat 0", "Achat 1"..., in one transaction.
void AjouteAchats(int n)
{
    Transaction t;
    for (int i = 0; i < n; ++i) {
        Fixture::Achat a;
        a.nom = QStringLiteral("Achat %1").arg(i);
        Fixture::AjouteAchat(a);
    }
    t.Valide();
}

} // namespace

class TestRecordset : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void ouvertureRateeMontreLeLabel_data()
    {
        // clang-format off
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("quoi");
        QTest::addColumn<QString>("titre");
        QTest::newRow("requete colonne inconnue") << false << "SELECT Inconnue FROM CAVE" << "";
        QTest::newRow("requete syntaxe") << false << "SELECT FROM WHERE" << "";
        QTest::newRow("table inconnue") << true << "PASLA" << "Erreur";
        // clang-format on
    }
    void ouvertureRateeMontreLeLabel()
    {
        QFETCH(bool, table);
        QFETCH(QString, quoi);
        QFETCH(QString, titre);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        const int ok = table ? OuvreTable("Cpage1::OnMajListeVin", quoi) : OuvreRequete("Cpage1::OnMajListeVin", quoi);
        QCOMPARE(ok, 0);
        QVERIFY(!g_pAccesBase->m_pRecordset);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte, QString("\nCpage1::OnMajListeVin"));
        QCOMPARE(r.boites[0].titre, titre);
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QCOMPARE(r.boites[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void parcoursEtFinDeFichier()
    {
        Fixture::BaseOuverte b;
        QVERIFY(OuvreRequete("t", "SELECT * FROM CAVE"));
        auto& rs = g_pAccesBase->m_pRecordset;
        QVERIFY(rs->IsEOF());
        QVERIFY(rs->IsBOF());
        // "Move last" on an empty set fails: the callers take it as "no row".
        QVERIFY_THROWS_EXCEPTION(DbError, rs->MoveLast());
        FermeRequete();
        QVERIFY(!g_pAccesBase->m_pRecordset);

        for (int i = 0; i < 3; ++i) {
            Fixture::Achat a;
            a.millesime = 2000 + i;
            Fixture::AjouteAchat(a);
        }
        QVERIFY(OuvreRequete("t", "SELECT * FROM CAVE ORDER BY Millesime"));
        QCOMPARE(rs->GetRecordCount(), 3);
        QCOMPARE(rs->Entier("Millesime"), 2000);
        rs->MoveLast();
        QCOMPARE(rs->Entier("millesime"), 2002);
        rs->MoveNext();
        QVERIFY(rs->IsEOF());
        QVERIFY_THROWS_EXCEPTION(DbError, rs->MoveNext());
        rs->MoveFirst();
        rs->MovePrev();
        QVERIFY(rs->IsBOF());
        FermeRequete();
    }

    void nomsDeChampsSansCasseEtJointures()
    {
        Fixture::BaseOuverte b;
        const int t = Fixture::AjouteType("Bourgogne Blanc", "Côte d'Or", "1");
        Fixture::Achat a;
        a.nom = "Château d'Yquem";
        a.relType = t;
        const int k = Fixture::AjouteAchat(a);
        QVERIFY(OuvreRequete("t",
                             "SELECT TYPEVIN.[Index], CAVE.[Index], [Nom vin], Appellation FROM TYPEVIN INNER JOIN "
                             "CAVE ON TYPEVIN.[Index] = CAVE.RelType WHERE Appellation = ?",
                             {"Côte d'Or"}));
        auto& rs = g_pAccesBase->m_pRecordset;
        QCOMPARE(rs->Texte("NOM VIN"), QString("Château d'Yquem"));
        QCOMPARE(rs->Texte("Nom Vin"), QString("Château d'Yquem"));
        QCOMPARE(rs->Entier("CAVE.Index"), k);
        QCOMPARE(rs->Entier("typevin.index"), t);
        QVERIFY_THROWS_EXCEPTION(DbError, rs->GetFieldValue("Absente"));
        // A join cannot be changed.
        QVERIFY(!rs->CanUpdate());
        QVERIFY_THROWS_EXCEPTION(DbError, rs->Edit());
        FermeRequete();
    }

    void ajoutAvecCleConnueAussitot()
    {
        Fixture::BaseOuverte b;
        const int avant = Fixture::AjouteAchat({});
        g_pAccesBase->Execute("DELETE FROM CAVE");
        QVERIFY(OuvreTable("t", "CAVE"));
        auto& rs = g_pAccesBase->m_pRecordset;
        rs->AddNew();
        const int cle = rs->Entier("Index");
        QCOMPARE(cle, avant + 1); // never reused, known before the row is written
        rs->SetFieldValue("Nom vin", "Clos de l'Oratoire");
        rs->SetFieldValue("Prix Achat", 72.5);
        rs->SetFieldValue("Stock", 6);
        rs->Update();
        FermeTable();
        QCOMPARE(Fixture::Valeur("SELECT [Nom vin] FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 QString("Clos de l'Oratoire"));
        QCOMPARE(Fixture::Valeur("SELECT [Prix Achat] FROM CAVE WHERE [Index] = ?", {cle}).toDouble(), 72.5);

        // A cancelled row writes nothing.
        QVERIFY(OuvreTable("t", "CAVE"));
        rs->AddNew();
        rs->SetFieldValue("Nom vin", "x");
        rs->CancelUpdate();
        FermeTable();
        QCOMPARE(Fixture::Compte("CAVE"), 1);
    }

    // No key is given past the last int, the largest the program carries:
    // AddNew refuses, nothing is written, and the table stays usable.
    void ajoutSansCleLibre_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("dernière clé prise")
            << "INSERT INTO CAVE ([Index], [Nom vin], Stock) VALUES (2147483647, 'Dernier', 1)";
        QTest::newRow("compteur à la dernière clé")
            << "UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = 'CAVE'";
        QTest::newRow("compteur au bout") << "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'CAVE'";
    }
    void ajoutSansCleLibre()
    {
        QFETCH(QString, sql);
        Fixture::BaseOuverte b;
        Fixture::AjouteAchat({});
        g_pAccesBase->Execute(sql);
        const int avant = Fixture::Compte("CAVE");
        QVERIFY(OuvreTable("t", "CAVE"));
        auto& rs = g_pAccesBase->m_pRecordset;
        try {
            rs->AddNew();
            QFAIL(qPrintable("a key was given: " + rs->GetFieldValue("Index").toString()));
        } catch (const DbError& e) {
            QVERIFY2(e.description().startsWith("La table CAVE n'a plus de clé libre pour une nouvelle ligne"),
                     qPrintable(e.description()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, rs->Update());
        FermeTable();
        QCOMPARE(Fixture::Compte("CAVE"), avant);
    }

    // A key read as the program carries it: whole numbers within int, no
    // other value cut down to one.
    void cleLue_data()
    {
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<int>("cle"); // 0: refused
        QTest::newRow("int") << QVariant(6) << 6;
        QTest::newRow("dernier int") << QVariant(qlonglong(2147483647)) << 2147483647;
        QTest::newRow("au-delà des int") << QVariant(qlonglong(4294967302)) << 0;
        QTest::newRow("en deçà des int") << QVariant(qlonglong(-2147483649)) << 0;
        QTest::newRow("texte") << QVariant(QString("6")) << 0;
        QTest::newRow("vide") << QVariant() << 0;
    }
    void cleLue()
    {
        QFETCH(QVariant, valeur);
        QFETCH(int, cle);
        if (cle != 0) {
            QCOMPARE(CleLue(valeur), cle);
            return;
        }
        try {
            const int lue = CleLue(valeur);
            QFAIL(qPrintable(QString("read as %1").arg(lue)));
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains("n'est pas un nombre entier de -2147483648 à 2147483647"),
                     qPrintable(e.description()));
        }
    }

    void tableOuvertePourAjouterNeLitRien()
    {
        // One row added to a cellar of many reads none of the others: the
        // engine hands out a few rows of the schema, not the table's.
        Fixture::BaseOuverte b;
        constexpr int Achats = 2000;
        AjouteAchats(Achats);
        LignesLues lues;
        QVERIFY(OuvreTable("t", "CAVE"));
        auto& rs = g_pAccesBase->m_pRecordset;
        rs->AddNew();
        const int cle = rs->Entier("Index");
        rs->SetFieldValue("Nom vin", "Clos de l'Oratoire");
        rs->Update();
        FermeTable();
        QVERIFY2(lues.nombre < 100, qPrintable(QString::number(lues.nombre)));
        QCOMPARE(Fixture::Valeur("SELECT [Nom vin] FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 QString("Clos de l'Oratoire"));
        QCOMPARE(Fixture::Compte("CAVE"), Achats + 1);
    }

    // A table opened, rows added, then read: it holds the rows it had and
    // those added, in the order they were written, and stands where it
    // stood: on its first row, or past the end of a table that was empty.
    void tableLueApresSesAjouts_data()
    {
        QTest::addColumn<int>("avant");
        QTest::newRow("table vide") << 0;
        QTest::newRow("une ligne") << 1;
        QTest::newRow("trois lignes") << 3;
    }
    void tableLueApresSesAjouts()
    {
        QFETCH(int, avant);
        Fixture::BaseOuverte b;
        AjouteAchats(avant);
        QVERIFY(OuvreTable("t", "CAVE"));
        auto& rs = g_pAccesBase->m_pRecordset;
        QStringList attendus;
        for (int i = 0; i < avant; ++i)
            attendus << QStringLiteral("Achat %1").arg(i);
        for (const QString nom : {"Nouveau 1", "Nouveau 2"}) {
            rs->AddNew();
            rs->SetFieldValue("Nom vin", nom);
            rs->Update();
            attendus << nom;
        }
        QCOMPARE(rs->IsEOF(), avant == 0);
        if (avant > 0)
            QCOMPARE(rs->Texte("Nom vin"), attendus.first());
        QCOMPARE(rs->GetRecordCount(), int(attendus.size()));
        QStringList lus;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            lus << rs->Texte("Nom vin");
        QCOMPARE(lus, attendus);
        // The last row read can be changed, then deleted.
        rs->MoveLast();
        rs->Edit();
        rs->SetFieldValue("Stock", 2);
        rs->Update();
        QCOMPARE(Fixture::Valeur("SELECT Stock FROM CAVE WHERE [Nom vin] = 'Nouveau 2'").toInt(), 2);
        rs->Delete();
        FermeTable();
        QCOMPARE(Fixture::Compte("CAVE"), avant + 1);
    }

    void tableLueApresLaFermetureDeLaBase()
    {
        // The file closed (a backup, a restore) before a table's rows were
        // read: the read fails as any read of a closed file, nothing else.
        Fixture::BaseOuverte b;
        AjouteAchats(2);
        auto rs = g_pAccesBase->OuvreRecordsetTable("CAVE");
        g_pAccesBase->Ferme();
        try {
            rs->MoveFirst();
            QFAIL("read from a closed file");
        } catch (const DbError& e) {
            QCOMPARE(e.numero(), 3420);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, rs->AddNew());
        rs.reset();
        g_pAccesBase->Rouvre();
        QCOMPARE(Fixture::Compte("CAVE"), 2);
    }

    void modificationEtSuppressionDeLaLigneCourante()
    {
        Fixture::BaseOuverte b;
        const int k1 = Fixture::AjouteAchat({});
        const int k2 = Fixture::AjouteAchat({});
        QVERIFY(OuvreRequete("t", "SELECT * FROM CAVE WHERE [Index] = ?", {k2}));
        auto& rs = g_pAccesBase->m_pRecordset;
        QVERIFY(rs->CanUpdate());
        rs->Edit();
        rs->SetFieldValue("Stock", 4);
        rs->SetFieldValue("Proprietaire", "L'Héritier");
        rs->Update();
        QCOMPARE(rs->Entier("Stock"), 4);
        FermeRequete();
        QCOMPARE(Fixture::Valeur("SELECT Stock FROM CAVE WHERE [Index] = ?", {k2}).toInt(), 4);
        QCOMPARE(Fixture::Valeur("SELECT Stock FROM CAVE WHERE [Index] = ?", {k1}).toInt(), 6);

        QVERIFY(OuvreRequete("t", "SELECT * FROM CAVE ORDER BY [Index]"));
        rs->Delete();
        QVERIFY_THROWS_EXCEPTION(DbError, rs->GetFieldValue("Stock"));
        rs->MoveNext();
        QCOMPARE(rs->Entier("Index"), k2);
        QCOMPARE(rs->GetRecordCount(), 1);
        FermeRequete();
        QCOMPARE(Fixture::Compte("CAVE"), 1);

        // A row that another writer deleted meanwhile cannot be changed.
        QVERIFY(OuvreRequete("t", "SELECT * FROM CAVE"));
        g_pAccesBase->Execute("DELETE FROM CAVE");
        rs->Edit();
        rs->SetFieldValue("Stock", 1);
        QVERIFY_THROWS_EXCEPTION(DbError, rs->Update());
        QVERIFY_THROWS_EXCEPTION(DbError, rs->Delete());
        FermeRequete();
    }

    void ordreDeStockage()
    {
        Fixture::BaseOuverte b("6.00", true);
        // The vintage groups are read in the order they were written.
        QVERIFY(OuvreTable("t", "ANNEES"));
        auto& rs = g_pAccesBase->m_pRecordset;
        QCOMPARE(rs->Texte("Type"), QString("Tonnelix"));
        rs->MoveNext();
        QCOMPARE(rs->Texte("Type"), QString("BR"));
        rs->MoveLast();
        QCOMPARE(rs->Texte("Type"), QString("Alsace"));
        FermeTable();
    }

    void unSeulJeuCourant()
    {
        Fixture::BaseOuverte b;
        Fixture::AjouteAchat({});
        QVERIFY(OuvreRequete("t", "SELECT * FROM CAVE"));
        Recordset* premier = g_pAccesBase->m_pRecordset.get();
        QVERIFY(premier);
        QVERIFY(OuvreRequete("t", "SELECT * FROM CRUS"));
        // Only the second is usable now.
        QVERIFY(g_pAccesBase->m_pRecordset.get() != premier || g_pAccesBase->m_pRecordset->HasField("Nom"));
        QVERIFY(g_pAccesBase->m_pRecordset->HasField("Nom"));
        QVERIFY(!g_pAccesBase->m_pRecordset->HasField("Stock"));
        FermeRequete();
    }

    void valeursLieesJamaisCollees()
    {
        Fixture::BaseOuverte b;
        const QString piege = "x' OR '1'='1";
        Fixture::AjouteType("Bordeaux Rouge", "Pauillac", "0");
        QVERIFY(OuvreRequete("t", "SELECT * FROM TYPEVIN WHERE Appellation = ?", {piege}));
        QVERIFY(g_pAccesBase->m_pRecordset->IsEOF());
        FermeRequete();
    }

    void transactionToutOuRien()
    {
        Fixture::BaseOuverte b;
        {
            Transaction t;
            Fixture::AjouteAchat({});
            {
                Transaction interne;
                Fixture::AjouteAchat({});
                interne.Valide();
            }
            // not validated: both rows go
        }
        QCOMPARE(Fixture::Compte("CAVE"), 0);
        {
            Transaction t;
            Fixture::AjouteAchat({});
            {
                Transaction interne;
                Fixture::AjouteAchat({});
            } // only the inner row goes
            t.Valide();
        }
        QCOMPARE(Fixture::Compte("CAVE"), 1);
    }

    void transactionAPremiereLectureSansPerdreSonEcriture()
    {
        // A companion program fills the file while the main program writes:
        // a transaction that reads before it writes keeps its write, the
        // other writer waits for it (here, past its delay, it gives up).
        Fixture::BaseOuverte b;
        CAccesBase::FixeDelaiOccupe(100);
        CAccesBase autre(b.Chemin(), 1);
        CAccesBase::FixeDelaiOccupe(5000);
        {
            Transaction t;
            QVERIFY(OuvreTable("t", "CAVE"));
            FermeTable();
            QVERIFY_THROWS_EXCEPTION(DbError, autre.Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')"));
            Fixture::AjouteAchat({});
            t.Valide();
        }
        QCOMPARE(Fixture::Compte("CAVE"), 1);
        autre.Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        QCOMPARE(Fixture::Compte("CRUS"), 1);
    }
};

TONNELIX_TEST(TestRecordset)
#include "tst_recordset.moc"
