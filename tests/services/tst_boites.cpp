// The file dialogs of the box module, shown for real on the cellar's own
// folder: they list the cellar, its journal and the engine's shared memory
// without ever opening them (a descriptor of these files closed by anything
// but the engine lets go of every lock the process holds on them).
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/services/curseurattente.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <optional>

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

// What the file dialog's list cuts, as it stands: a column narrower than
// what it shows (a name may be cut at half the screen), the columns wider
// than the list, the dialog beyond the screen; "" when nothing.
QString Coupe(QFileDialog* dlg)
{
    auto* liste = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!liste || !liste->isVisible())
        return QStringLiteral("no list of columns");
    const QRect dispo = dlg->screen()->availableGeometry();
    const QHeaderView* entete = liste->header();
    QStringList d;
    for (int i = 0; i < entete->count(); ++i) {
        if (entete->isSectionHidden(i))
            continue;
        int besoin = static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(i);
        if (i == 0)
            besoin = qMin(besoin, dispo.width() / 2);
        if (entete->sectionSize(i) < besoin)
            d << QStringLiteral("column %1: %2 < %3").arg(i).arg(entete->sectionSize(i)).arg(besoin);
    }
    if (entete->length() > liste->viewport()->width())
        d << QStringLiteral("columns %1 > list %2").arg(entete->length()).arg(liste->viewport()->width());
    if (!dispo.contains(dlg->frameGeometry()))
        d << QStringLiteral("dialog %1x%2 beyond the screen").arg(dlg->frameGeometry().width()).arg(dlg->height());
    return d.join(QStringLiteral(", "));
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

    // Our file dialogs and the one Qt's print dialog opens for its file
    // show every column of a folder whole (long names, sizes in mebibytes,
    // kinds, dates), within the screen; also after a dialog on a folder of
    // names too long for the screen, whose widths Qt hands to the next one.
    void colonnesEntieres_data()
    {
        QTest::addColumn<int>("dialogue"); // 0 open, 1 save, 2 Qt's own
        QTest::addColumn<bool>("apres");
        // clang-format off
        QTest::newRow("ouvrir")                        << 0 << false;
        QTest::newRow("enregistrer")                   << 1 << false;
        QTest::newRow("dialogue de Qt")                << 2 << false;
        QTest::newRow("ouvrir, après de longs noms")   << 0 << true;
        QTest::newRow("dialogue de Qt, après de longs noms") << 2 << true;
        // clang-format on
    }
    void colonnesEntieres()
    {
        QFETCH(int, dialogue);
        QFETCH(bool, apres);
        if (apres) {
            QTemporaryDir avant;
            const QString nom = avant.filePath(QString(200, QLatin1Char('n')) + QStringLiteral(".tar.gz"));
            QFile f(nom);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            bool liste = false;
            Fixture::QuandDialogue(
                [&](QWidget* w) {
                    auto* dlg = qobject_cast<QFileDialog*>(w);
                    if (!dlg || !Fixture::ListeAvecGenre(dlg, {nom}))
                        return false;
                    liste = true;
                    dlg->reject();
                    return true;
                },
                10000);
            Boites::DemandeFichier d;
            d.titre = QStringLiteral("Avant");
            d.dossier = avant.path();
            QCOMPARE(Boites::Fichier(d), QString());
            QVERIFY(liste);
        }
        QTemporaryDir dossier;
        QStringList chemins;
        for (const char* nom : {"Save202612170910-avant-restauration.mdb", "Save202612170910.mdb", "liste.pdf"}) {
            QFile f(dossier.filePath(QString::fromLatin1(nom)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(10 * 1024 * 1024 + 512 * 1024));
            chemins << f.fileName();
        }
        QString coupe = QStringLiteral("no file dialog");
        QElapsedTimer depuis;
        depuis.start();
        QTimer attente;
        connect(&attente, &QTimer::timeout, this, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            const bool fini = depuis.elapsed() > 10000;
            if (!Fixture::ListeAvecGenre(dlg, chemins) && !fini)
                return;
            coupe = Coupe(dlg);
            if (!coupe.isEmpty() && !fini)
                return;
            attente.stop();
            Fixture::Capture(dlg, QStringLiteral("boites-colonnes-%1").arg(dialogue));
            dlg->reject();
        });
        attente.start(20);
        if (dialogue < 2) {
            Boites::DemandeFichier d;
            d.enregistrer = dialogue == 1;
            d.doitExister = dialogue == 0;
            d.titre = QStringLiteral("Fichier");
            d.dossier = dossier.path();
            d.filtre = QStringLiteral("Tous (*)");
            QCOMPARE(Boites::Fichier(d), QString());
        } else {
            const Boites::GardeFichiers garde;
            QCOMPARE(QFileDialog::getSaveFileName(nullptr, QStringLiteral("Fichier"), dossier.path()), QString());
        }
        QVERIFY2(coupe.isEmpty(), qPrintable(coupe));
    }

    // A box shown during a long step (its wait cursor set) and a file dialog
    // as well: the usual pointer while it waits for the user, the wait
    // cursor again once it is answered. Without a cursor set, none is.
    void flecheSurLesBoites_data()
    {
        // clang-format off
        QTest::addColumn<bool>("fichier");
        QTest::addColumn<bool>("attente");
        QTest::newRow("boîte, pendant une attente")   << false << true;
        QTest::newRow("fichier, pendant une attente") << true  << true;
        QTest::newRow("boîte, sans attente")          << false << false;
        // clang-format on
    }
    void flecheSurLesBoites()
    {
        QFETCH(bool, fichier);
        QFETCH(bool, attente);
        Boites::FixeRepondeurMessage({});
        std::optional<CurseurAttente> curseur;
        if (attente)
            curseur.emplace();
        bool vue = false;
        std::optional<Qt::CursorShape> pendant;
        Fixture::QuandDialogue([&](QWidget* w) {
            vue = true;
            if (const QCursor* c = QApplication::overrideCursor())
                pendant = c->shape();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return true;
        });
        if (fichier) {
            Boites::DemandeFichier d;
            d.titre = QStringLiteral("Importer");
            d.dossier = QDir::tempPath();
            Boites::Fichier(d);
        } else
            Boites::Message(nullptr, QStringLiteral("Une question ?"), QStringLiteral("Titre"));
        QVERIFY(vue);
        if (attente) {
            QCOMPARE(pendant, std::optional<Qt::CursorShape>(Qt::ArrowCursor));
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        } else {
            QCOMPARE(pendant, std::optional<Qt::CursorShape>());
        }
        curseur.reset();
        QVERIFY(!QApplication::overrideCursor());
    }
};

TONNELIX_TEST(TestBoites)
#include "tst_boites.moc"
