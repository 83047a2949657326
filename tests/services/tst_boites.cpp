// The file dialogs of the box module, shown for real on the cellar's own
// folder: they list the cellar, its journal and the engine's shared memory
// without ever opening them (a descriptor of these files closed by anything
// but the engine lets go of every lock the process holds on them).
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the file dialog once it has listed every one of noms with its
// kind (what makes the widgets look into the files), or after ten
// seconds; *listes: whether they were all listed.
void fermeQuandListe(const QStringList& noms, bool* listes)
{
    auto* attente = new QTimer(qApp);
    auto* debut = new QElapsedTimer;
    debut->start();
    QObject::connect(attente, &QTimer::timeout, attente, [=] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        const bool tous = Fixture::ListeAvecGenre(dlg, noms);
        if (!tous && debut->elapsed() < 10000)
            return;
        *listes = tous;
        attente->stop();
        attente->deleteLater();
        delete debut;
        dlg->reject();
    });
    attente->start(20);
}

} // namespace

class TestBoites : public QObject {
    Q_OBJECT
private slots:
    void init() { Boites::FixeRepondeurFichier({}); }

    // Both dialogs (open and save), on a cellar with the usual name (its
    // shared memory has no extension the dialog knows) and on one with no
    // extension at all (the cellar itself then).
    void dialogueSurLeDossierDeLaCave_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("enregistrer");
        QTest::newRow("ouvrir, Tonnelix.mdb") << "Tonnelix.mdb" << false;
        QTest::newRow("enregistrer, Tonnelix.mdb") << "Tonnelix.mdb" << true;
        QTest::newRow("ouvrir, sans extension") << "ma cave" << false;
        QTest::newRow("enregistrer, sans extension") << "ma cave" << true;
    }
    void dialogueSurLeDossierDeLaCave()
    {
        QFETCH(QString, nom);
        QFETCH(bool, enregistrer);
        Fixture::BaseOuverte base;
        const QString chemin = base.Dossier() + QLatin1Char('/') + nom;
        if (chemin != base.Chemin()) {
            delete g_pAccesBase;
            g_pAccesBase = nullptr;
            QVERIFY(QFile::rename(base.Chemin(), chemin));
            ParaDB = chemin;
            g_pAccesBase = new CAccesBase(chemin, 1);
        }
        Fixture::Achat a;
        a.nom = QStringLiteral("Avant");
        Fixture::AjouteAchat(a);
        const QString shm = chemin + QStringLiteral("-shm");
        const int avantShm = Fixture::Verrous(shm);
        const int avantCave = Fixture::Verrous(chemin);
        QVERIFY(avantShm > 0);

        bool listes = false;
        fermeQuandListe({chemin, shm, chemin + QStringLiteral("-wal")}, &listes);
        Boites::DemandeFichier d;
        d.enregistrer = enregistrer;
        d.doitExister = !enregistrer;
        d.titre = QStringLiteral("Fichier");
        d.dossier = base.Dossier();
        d.filtre = QStringLiteral("Tous (*)");
        QCOMPARE(Boites::Fichier(d), QString());
        QVERIFY2(listes, "the dialog never listed the cellar's files");

        QCOMPARE(Fixture::Verrous(shm), avantShm);
        QCOMPARE(Fixture::Verrous(chemin), avantCave);
        QCOMPARE(Fixture::CaveVivante({QStringLiteral("Avant")}), QString());
    }
};

TONNELIX_TEST(TestBoites)
#include "tst_boites.moc"
