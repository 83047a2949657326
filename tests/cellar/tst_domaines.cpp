// The estates dialog: an estate added to a wine type (its first one too),
// names compared whole; a delete asked first, of exactly the chosen row.
#include "cellar/ddomaines.h"
#include "commun/testmain.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using Fixture::Clique;
using Fixture::Tape;
using Mode = CDDomaines::Mode;

namespace {
QStringList Domaines() { return Fixture::Lignes("SELECT Domaine, Type FROM DOMAINES ORDER BY rowid"); }
} // namespace

class TestDomaines : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void modes_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("ajout") << Mode::Ajout << "Création d'un nom de domaine" << "Nom du domaine à ajouter";
        QTest::newRow("suppression") << Mode::Suppression << "Suppression d'un nom de domaine" << "Nom du domaine à supprimer";
        // clang-format on
    }
    void modes()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, titre);
        QFETCH(QString, libelle);
        Fixture::CaveRef base;
        g_pAccesBase->Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES ('Clos Lapeyre', 'JURA')");
        CDDomaines dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), titre);
        QCOMPARE(dlg.m_Libelle->text(), libelle);
        QCOMPARE(dlg.m_BOk->isVisible(), mode == Mode::Ajout);
        QCOMPARE(dlg.m_BSupprimer->isVisible(), mode == Mode::Suppression);
        QCOMPARE(dlg.m_BSupprimer->text(), QString("Supprimer le domaine sélectionné"));
        QCOMPARE(dlg.m_Domaine->maxLength(), 255);
        const QStringList types = Fixture::Elements(dlg.m_ListeType);
        if (mode == Mode::Ajout) {
            // Every wine type, under the name its estates are found by.
            for (const char* t : {"Alsace", "Bordeaux", "Bourgogne", "Jura", "Loire", "Rhone", "Savoie", "Sud-Ouest"})
                QVERIFY2(types.contains(t), t);
            QVERIFY(!types.contains("Bordeaux Rouge"));
        } else {
            QCOMPARE(types, (QStringList{"Bordeaux", "Jura"}));
        }
        QVERIFY(Clique(dlg.m_ListeType, "Jura"));
        QCOMPARE(Fixture::Elements(dlg.m_ListeDomaine),
                 (QStringList{"Château d'Arlay", "Clos Lapeyre", "Domaine de Montbourgeau"}));
        QVERIFY(Clique(dlg.m_ListeDomaine, "Clos Lapeyre"));
        QCOMPARE(dlg.m_Domaine->text(), QString("Clos Lapeyre"));
        Fixture::Capture(&dlg, mode == Mode::Ajout ? "domaines-ajout" : "domaines-suppression");
    }

    void ajoute_data()
    {
        // clang-format off
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("stocke");
        QTest::newRow("début d'un domaine de la liste") << "Bordeaux" << "Château X" << "Château X";
        QTest::newRow("apostrophe") << "Bordeaux" << "Château d'Yquem" << "Château d'Yquem";
        QTest::newRow("premier domaine d'un vin") << "Savoie" << "Domaine de la Côte d'Or" << "Domaine de la Côte d'Or";
        QTest::newRow("blancs autour") << "Alsace" << "  Clos Sainte-Hune  " << "Clos Sainte-Hune";
        QTest::newRow("nom d'un domaine d'un autre vin") << "Jura" << "Château Margaux" << "Château Margaux";
        // clang-format on
    }
    void ajoute()
    {
        QFETCH(QString, type);
        QFETCH(QString, tape);
        QFETCH(QString, stocke);
        Fixture::CaveRef base;
        const QStringList attendus = Domaines() << stocke + "|" + type;
        Fixture::Repondeur r;
        CDDomaines dlg(nullptr, Mode::Ajout);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeType, type));
        Tape(dlg.m_Domaine, tape);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Domaines(), attendus);
        // The next opening lists it under its type.
        CDDomaines suivant(nullptr, Mode::Suppression);
        QVERIFY(suivant.Initialise());
        suivant.show();
        QVERIFY(Clique(suivant.m_ListeType, type));
        QVERIFY(Fixture::Elements(suivant.m_ListeDomaine).contains(stocke));
    }

    void refus_data()
    {
        // clang-format off
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("texte");
        QTest::newRow("aucun type") << "" << "Château Neuf" << "Vous devez sélectionner un type de vin";
        QTest::newRow("nom vide") << "Bordeaux" << "" << "Vous ne pouvez ajouter un domaine à blanc";
        QTest::newRow("nom de blancs") << "Bordeaux" << "  " << "Vous ne pouvez ajouter un domaine à blanc";
        QTest::newRow("autre casse") << "Bordeaux" << "château margaux" << "Ce domaine existe déja !!!";
        QTest::newRow("capitales accentuées") << "Bordeaux" << "CHÂTEAU MARGAUX" << "Ce domaine existe déja !!!";
        QTest::newRow("blancs autour") << "Jura" << " Château d'Arlay " << "Ce domaine existe déja !!!";
        // clang-format on
    }
    void refus()
    {
        QFETCH(QString, type);
        QFETCH(QString, tape);
        QFETCH(QString, texte);
        Fixture::CaveRef base;
        const QStringList avant = Domaines();
        Fixture::Repondeur r;
        CDDomaines dlg(nullptr, Mode::Ajout);
        QVERIFY(dlg.Initialise());
        dlg.show();
        if (!type.isEmpty())
            QVERIFY(Clique(dlg.m_ListeType, type));
        Tape(dlg.m_Domaine, tape);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Domaines(), avant);
    }

    void ecritureRefusee()
    {
        Fixture::CaveRef base;
        Fixture::RefuseEcritures("DOMAINES", "INSERT");
        const QStringList avant = Domaines();
        Fixture::Repondeur r;
        CDDomaines dlg(nullptr, Mode::Ajout);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeType, "Jura"));
        Tape(dlg.m_Domaine, "Château Neuf");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible d'écrire l'enregistrement DOMAINE"});
        QVERIFY(dlg.isVisible());
        QCOMPARE(Domaines(), avant);
    }

    // Two rows of the same name: the one chosen goes, after a Yes.
    void supprime_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("non") << false;
        QTest::newRow("oui") << true;
    }
    void supprime()
    {
        QFETCH(bool, oui);
        Fixture::CaveRef base;
        g_pAccesBase->Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES ('Château d''Arlay', 'Jura')");
        QStringList attendus = Domaines();
        if (oui)
            attendus.removeAt(2);
        Fixture::Repondeur r;
        r.reponses << (oui ? QMessageBox::Yes : QMessageBox::No);
        CDDomaines dlg(nullptr, Mode::Suppression);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeType, "Jura"));
        QCOMPARE(Fixture::Elements(dlg.m_ListeDomaine).count("Château d'Arlay"), 2);
        QVERIFY(Clique(dlg.m_ListeDomaine, "Château d'Arlay"));
        QTest::mouseClick(dlg.m_BSupprimer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Voulez-vous supprimer le domaine « Château d'Arlay » ?"});
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(r.boites[0].icone, QMessageBox::Question);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Domaines(), attendus);
        QCOMPARE(Fixture::Elements(dlg.m_ListeDomaine).count("Château d'Arlay"), oui ? 1 : 2);
    }

    void supprimeSansChoix()
    {
        Fixture::CaveRef base;
        const QStringList avant = Domaines();
        Fixture::Repondeur r;
        CDDomaines dlg(nullptr, Mode::Suppression);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeType, "Jura"));
        QTest::mouseClick(dlg.m_BSupprimer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Pour supprimer un domaine, vous devez le sélectionner !"});
        QCOMPARE(Domaines(), avant);
    }

    void suppressionRefusee()
    {
        Fixture::CaveRef base;
        Fixture::RefuseEcritures("DOMAINES", "DELETE");
        const QStringList avant = Domaines();
        Fixture::Repondeur r;
        CDDomaines dlg(nullptr, Mode::Suppression);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeType, "Jura"));
        QVERIFY(Clique(dlg.m_ListeDomaine, "Château d'Arlay"));
        QTest::mouseClick(dlg.m_BSupprimer, Qt::LeftButton);
        QCOMPARE(r.Textes().last(), QString("Impossible de supprimer l'enregistrement DOMAINES"));
        QCOMPARE(Domaines(), avant);
        QVERIFY(Fixture::Elements(dlg.m_ListeDomaine).contains("Château d'Arlay"));
    }

    // Real boxes: the question answered Yes by a click.
    void vraiesBoites()
    {
        Fixture::CaveRef base;
        auto vues = std::make_shared<QStringList>();
        Fixture::RepondVraiesBoites(vues, {QMessageBox::Yes});
        CDDomaines dlg(nullptr, Mode::Suppression);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeType, "Bordeaux"));
        QVERIFY(Clique(dlg.m_ListeDomaine, "Château Margaux"));
        QTest::mouseClick(dlg.m_BSupprimer, Qt::LeftButton);
        QCOMPARE(*vues, QStringList{"Question !|Voulez-vous supprimer le domaine « Château Margaux » ?"});
        QCOMPARE(Fixture::Elements(dlg.m_ListeDomaine), QStringList{"Château X Grand"});
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM DOMAINES WHERE Domaine = 'Château Margaux'").toInt(), 0);
    }
};

TONNELIX_TEST(TestDomaines)
#include "tst_domaines.moc"
