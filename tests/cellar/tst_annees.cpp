// The vintage ratings: page 3's list of years and the dialog that adds a
// year or changes one, with what each save leaves in ANNEES, in the
// in-memory vintage table and on the pages.
#include "cellar/cpage3.h"
#include "cellar/dajoutannee.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "core/tableannees.h"
#include "core/vuecave.h"
#include "outilsachat.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

using Fixture::Choisit;
using Fixture::Tape;

namespace {

const QStringList Regions{"BR", "BBL", "BoR", "BB", "BoB", "Champ", "Loire", "Rhone", "Alsace"};

// The rows of ANNEES in stored order, "Type=Cote", from row `depuis` on.
QStringList Lignes(int depuis = 0)
{
    QStringList l;
    auto rs = g_pAccesBase->OuvreRecordsetRequete(
        QStringLiteral("SELECT Type, Cote FROM ANNEES ORDER BY rowid LIMIT -1 OFFSET ?"), {depuis});
    for (; !rs->IsEOF(); rs->MoveNext())
        l << rs->Texte("Type") + "=" + rs->Texte("Cote");
    return l;
}

// The ten rows of a year as they are stored.
QStringList Groupe(const QString& annee, const QStringList& cotes = {})
{
    QStringList l{"Tonnelix=" + annee};
    for (int r = 0; r < 9; ++r)
        l << Regions[r] + "=" + cotes.value(r);
    return l;
}

// A view that rebuilds the vintage table as the real one does.
class VueAnnees : public CVueCave {
public:
    VueAnnees() : m_avant(g_CView) { g_CView = this; }
    ~VueAnnees() override { g_CView = m_avant; }
    void OnRempliArbreType() override {}
    void OnRempliArbreAnnee() override {}
    void OnRempliTableAnnees() override
    {
        ++reconstructions;
        RempliTableAnnees();
    }
    void MajCouleurArbre() override {}
    bool ArbreParAnnee() const override { return false; }
    int reconstructions = 0;

private:
    CVueCave* m_avant;
};

// The starter cellar (ratings of 1990 to 2024), a clock in the given year,
// the vintage table built, page 3 made as the view makes it.
struct Cave {
    explicit Cave(int annee = 2025, bool vide = false)
    {
        horloge.Fixe(QDateTime(QDate(annee, 3, 1), QTime(10, 0)));
        if (vide)
            g_pAccesBase->Execute("DELETE FROM ANNEES");
        RempliTableAnnees();
        g_pPage3 = &page;
    }
    ~Cave()
    {
        g_pPage3 = nullptr;
        LibereTableAnnees();
    }
    // Page 3 as the user first sees it.
    void Montre()
    {
        page.Initialise();
        page.resize(720, 480);
        page.show();
    }
    QStringList Ligne(int i) const
    {
        QStringList l;
        QTreeWidgetItem* it = page.m_ListeAnnees->topLevelItem(i);
        for (int c = 0; c < CPage3::NbColonnes; ++c)
            l << (it ? it->text(c) : QStringLiteral("<absente>"));
        return l;
    }
    Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
    VueAnnees vue;
    CPage3 page;
    // Last: the real clock is back before the page goes.
    Fixture::HorlogeFixee horloge;
};

QStringList Cotes(const CDAjoutAnnee& dlg)
{
    QStringList l;
    for (QComboBox* cb : dlg.m_CbCote)
        l << (cb->currentIndex() < 0 ? "(aucune)" : cb->currentText());
    return l;
}

} // namespace

class TestAnnees : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void page3()
    {
        Cave c(2025);
        g_pAccesBase->Execute("UPDATE ANNEES SET Cote = '20' WHERE rowid = 2");
        c.Montre();
        QTreeWidget* l = c.page.m_ListeAnnees;
        QCOMPARE(l->columnCount(), 10);
        const QStringList titres{"Années", "BR", "BBL", "BoR", "BB", "BoB", "Champ", "Loire", "Rhône", "Alsace"};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(l->headerItem()->text(i), titres[i]);
            // The header's text fits its column.
            QVERIFY(l->columnWidth(i) >= l->header()->sectionSizeHint(i));
        }
        QCOMPARE(l->headerItem()->textAlignment(2) & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QCOMPARE(l->headerItem()->textAlignment(8) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        // One row a year, in stored order; ratings as stored ("20", "" ...).
        QCOMPARE(l->topLevelItemCount(), 35);
        QCOMPARE(c.Ligne(0), (QStringList{"1990", "20", "19", "19", "16", "17", "19", "19", "18", "19"}));
        QCOMPARE(c.Ligne(34).at(0), QString("2024"));
        QCOMPARE(c.Ligne(34).at(6), QString());
        QCOMPARE(c.Ligne(34).at(7), QString("12"));
        QVERIFY(c.page.m_BAjout->isVisible());
        QVERIFY(c.page.m_BModif->isVisible());
        QCOMPARE(c.page.m_BAjout->text(), QString("&Ajout d'une année"));
        QCOMPARE(c.page.m_BModif->text(), QString("&Modification d'une année"));
        Fixture::Capture(&c.page, "page3");
    }

    void boutonAjout_data()
    {
        QTest::addColumn<int>("annee");     // the clock's
        QTest::addColumn<QString>("abime"); // rows added to the starter's
        QTest::addColumn<int>("lignes");
        QTest::addColumn<QString>("derniere");
        QTest::addColumn<bool>("visible");
        QTest::newRow("dernière année = année courante") << 2024 << "" << 35 << "2024" << false;
        QTest::newRow("année courante pas encore cotée") << 2025 << "" << 35 << "2024" << true;
        // A year cut short by the end of the table: shown with what it has;
        // the last year is the one read, whatever the row count says.
        QTest::newRow("dernière année incomplète") << 2025 << "2025,12,13,14" << 36 << "2025" << false;
        QTest::newRow("année seule à la fin") << 2025 << "2025" << 36 << "2025" << false;
        QTest::newRow("lignes en trop") << 2025 << "x,y,z,x,y,z,x,y,z,x,y,z" << 35 << "2024" << true;
    }
    void boutonAjout()
    {
        QFETCH(int, annee);
        QFETCH(QString, abime);
        QFETCH(int, lignes);
        QFETCH(QString, derniere);
        QFETCH(bool, visible);
        Cave c(annee);
        const QStringList ajout = abime.split(',', Qt::SkipEmptyParts);
        for (int i = 0; i < ajout.size(); ++i) {
            const bool marque = i == 0 && ajout[i].size() == 4;
            g_pAccesBase->Execute("INSERT INTO ANNEES (Type, Cote) VALUES (?, ?)",
                                  {marque ? "Tonnelix" : Regions[i % 9], ajout[i]});
        }
        c.Montre();
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), lignes);
        QCOMPARE(c.Ligne(lignes - 1).at(0), derniere);
        QCOMPARE(c.page.m_BAjout->isVisible(), visible);
        if (abime.startsWith("2025,"))
            QCOMPARE(c.Ligne(35), (QStringList{"2025", "12", "13", "14", "", "", "", "", "", ""}));
    }

    void tableVide()
    {
        Cave c(2025, true);
        Fixture::Repondeur r;
        c.Montre();
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), 0);
        QVERIFY(c.page.m_BAjout->isVisible());
        QVERIFY(r.boites.isEmpty());
        // Nothing stored to change: the dialog offers no year and saves nothing.
        CDAjoutAnnee dlg(CDAjoutAnnee::Modification);
        QVERIFY(dlg.Initialise());
        QCOMPARE(dlg.m_CbAnnee->count(), 0);
        QVERIFY(!dlg.m_BEnregistrer->isEnabled());
        dlg.OnOK();
        QCOMPARE(Fixture::Compte("ANNEES"), 0);
        QVERIFY(r.boites.isEmpty());
    }

    void ajout_data()
    {
        QTest::addColumn<int>("annee");
        QTest::addColumn<QString>("garde"); // years kept: "" all, else "first-last"
        QTest::addColumn<QStringList>("offertes");
        QTest::addColumn<QString>("choisie");
        QTest::addColumn<QStringList>("ajoutees"); // "year:rated" / "year" for an empty group
        QTest::newRow("l'année courante seule") << 2025 << "" << QStringList{"2025"} << "2025" << QStringList{"2025:c"};
        QTest::newRow("deux ans, la courante choisie")
            << 2026 << "" << QStringList{"2025", "2026"} << "2026" << QStringList{"2025", "2026:c"};
        // The year after the chosen one gets no copy of its ratings.
        QTest::newRow("deux ans, la première choisie")
            << 2026 << "" << QStringList{"2025", "2026"} << "2025" << QStringList{"2025:c", "2026"};
        QTest::newRow("table vide") << 1917 << "-" << QStringList{"1915", "1916", "1917"} << "1917"
                                    << QStringList{"1915", "1916", "1917:c"};
        // Only years after the last stored one: the table stays ascending.
        QTest::newRow("table commençant en 2000")
            << 2003 << "2000-2001" << QStringList{"2002", "2003"} << "2003" << QStringList{"2002", "2003:c"};
    }
    void ajout()
    {
        QFETCH(int, annee);
        QFETCH(QString, garde);
        QFETCH(QStringList, offertes);
        QFETCH(QString, choisie);
        QFETCH(QStringList, ajoutees);
        Cave c(annee, garde == "-");
        if (garde.size() > 1) {
            // Keep the groups of the years asked for only.
            const int premiere = (garde.left(4).toInt() - 1990) * 10;
            const int fin = (garde.mid(5).toInt() - 1990 + 1) * 10;
            g_pAccesBase->Execute("DELETE FROM ANNEES WHERE rowid <= ? OR rowid > ?", {premiere, fin});
            RempliTableAnnees();
        }
        c.Montre();
        const QStringList avant = Lignes();
        const int nbAvant = avant.size();
        Fixture::Repondeur r;

        CDAjoutAnnee dlg(CDAjoutAnnee::Ajout);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Ajout d'une année"));
        QCOMPARE(dlg.m_LabelAnnee->text(), QString("Année à ajouter :"));
        QCOMPARE(Fixture::Elements(dlg.m_CbAnnee), offertes);
        QCOMPARE(dlg.m_CbAnnee->currentText(), offertes.constLast());
        QCOMPARE(Cotes(dlg), QStringList(9, QString()));
        // Each rating list: none, then 0 to 20.
        QStringList attendues{""};
        for (int i = 0; i <= 20; ++i)
            attendues << QString::number(i);
        QCOMPARE(Fixture::Elements(dlg.m_CbCote[4]), attendues);

        QVERIFY(Choisit(dlg.m_CbAnnee, choisie));
        const QStringList cotes{"17", "", "0", "20", "2", "9", "13", "15", "11"};
        for (int i = 0; i < 9; ++i)
            QVERIFY(Choisit(dlg.m_CbCote[i], cotes[i]));
        QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);

        QCOMPARE(r.Textes(), QStringList{"Votre enregistrement a été effectué !"});
        QCOMPARE(r.boites[0].titre, QString("Information"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QStringList attendu;
        for (const QString& a : ajoutees)
            attendu << Groupe(a.left(4), a.endsWith(":c") ? cotes : QStringList{});
        QCOMPARE(Lignes(nbAvant), attendu);
        QCOMPARE(Lignes().mid(0, nbAvant), avant);
        // A region without rating holds the empty text, in every year written.
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM ANNEES WHERE Cote IS NULL").toInt(), 0);
        // The vintage table and page 3 follow at once.
        QCOMPARE(c.vue.reconstructions, 1);
        const EnrAnnee* e = PremierEnrAnnee(choisie);
        QVERIFY(e);
        QCOMPARE(e[0].cote, QString("17"));
        QCOMPARE(e[3].cote, QString("20"));
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), nbAvant / 10 + offertes.size());
        const int ligne = nbAvant / 10 + int(offertes.indexOf(choisie));
        QCOMPARE(c.Ligne(ligne), QStringList{choisie} + cotes);
        // Once the current year is there, no year is left to add.
        QVERIFY(!c.page.m_BAjout->isVisible());
        CDAjoutAnnee encore(CDAjoutAnnee::Ajout);
        QVERIFY(encore.Initialise());
        QCOMPARE(encore.m_CbAnnee->count(), 0);
        QVERIFY(!encore.m_BEnregistrer->isEnabled());
    }

    // The starter cellar whose last year, 2024, was cut to four ratings
    // (BR, BBL, BoR, BB), as a save stopped half way leaves it.
    void dernierGroupeIncomplet()
    {
        Cave c(2026);
        g_pAccesBase->Execute("DELETE FROM ANNEES WHERE rowid > 345");
        RempliTableAnnees();
        QVERIFY(!PremierEnrAnnee("2024"));
        c.Montre();
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), 35);
        const QStringList ligne2024{"2024", "14", "14", "13", "15", "", "", "", "", ""};
        QCOMPARE(c.Ligne(34), ligne2024);
        Fixture::Repondeur r;

        // The years offered start after the last year stored, 2024.
        CDAjoutAnnee dlg(CDAjoutAnnee::Ajout);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(Fixture::Elements(dlg.m_CbAnnee), (QStringList{"2025", "2026"}));
        const QStringList cotes{"15", "16", "17", "18", "19", "20", "12", "13", ""};
        for (int i = 0; i < 9; ++i)
            QVERIFY(Choisit(dlg.m_CbCote[i], cotes[i]));
        QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Votre enregistrement a été effectué !"});
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM ANNEES WHERE Type = 'Tonnelix' AND Cote = '2024'").toInt(), 1);
        QCOMPARE(Lignes(345), Groupe("2025") + Groupe("2026", cotes));

        // Page 3 shows 2024 with what it has, never 2025's year row as a
        // rating; the years after it in their own rows.
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), 37);
        QCOMPARE(c.Ligne(34), ligne2024);
        QCOMPARE(c.Ligne(35), QStringList{"2025"} + QStringList(9, QString()));
        QCOMPARE(c.Ligne(36), QStringList{"2026"} + cotes);
        c.page.m_ListeAnnees->scrollToBottom();
        Fixture::Capture(&c.page, "page3-groupe-incomplet");
        // The in-memory table: 2024 left out, the years after it whole.
        QVERIFY(!PremierEnrAnnee("2024"));
        QCOMPARE(PremierEnrAnnee("2025")[0].cote, QString());
        QCOMPARE(PremierEnrAnnee("2026")[0].cote, QString("15"));
        QCOMPARE(PremierEnrAnnee("2026")[8].cote, QString());
        QCOMPARE(g_NbEnrAnnees, 9 * 36);

        // Changing 2024: its four ratings, none for the rest; a save that
        // would write into 2025's year row writes nothing.
        r.Vide();
        const QStringList avant = Lignes();
        CDAjoutAnnee modif(CDAjoutAnnee::Modification);
        QVERIFY(modif.Initialise());
        modif.show();
        QVERIFY(Choisit(modif.m_CbAnnee, "2024"));
        QCOMPARE(Cotes(modif), ligne2024.mid(1));
        for (QComboBox* cb : modif.m_CbCote)
            QVERIFY(Choisit(cb, "11"));
        QTest::mouseClick(modif.m_BEnregistrer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible de modifier l'année"});
        QCOMPARE(Lignes(), avant);
        QVERIFY(modif.isVisible());
    }

    void modification_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QString>("montree");
        QTest::newRow("vide") << "" << "";
        QTest::newRow("2, pas 20") << "2" << "2";
        QTest::newRow("20") << "20" << "20";
        QTest::newRow("1, pas 10") << "1" << "1";
        QTest::newRow("0") << "0" << "0";
        // A text that begins no item stays as it is, and is refused on save.
        QTest::newRow("hors liste") << "abc" << "(aucune)";
        // clang-format on
    }
    void modification()
    {
        QFETCH(QString, stockee);
        QFETCH(QString, montree);
        Cave c(2025);
        // 2000's BoR rating (the 4th row of its group).
        const int rowidBoR = (2000 - 1990) * 10 + 4;
        g_pAccesBase->Execute("UPDATE ANNEES SET Cote = ? WHERE rowid = ?", {stockee, rowidBoR});
        c.Montre();
        const QStringList avant = Lignes();
        Fixture::Repondeur r;

        CDAjoutAnnee dlg(CDAjoutAnnee::Modification);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Modification d'une année"));
        QCOMPARE(dlg.m_LabelAnnee->text(), QString("Année à modifier :"));
        QCOMPARE(dlg.m_CbAnnee->count(), 35);
        QCOMPARE(dlg.m_CbAnnee->itemText(0), QString("1990"));
        QCOMPARE(dlg.m_CbAnnee->itemText(34), QString("2024"));
        // The first year's ratings are shown at once.
        QCOMPARE(Cotes(dlg), (QStringList{"19", "19", "19", "16", "17", "19", "19", "18", "19"}));

        QVERIFY(Choisit(dlg.m_CbAnnee, "2000"));
        QCOMPARE(Cotes(dlg).at(2), montree);
        if (stockee == "abc")
            QCOMPARE(dlg.m_CbCote[2]->currentText(), QString("abc"));
        if (stockee == "abc") {
            QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);
            QCOMPARE(r.boites.size(), 1);
            QVERIFY(r.boites[0].texte.contains("abc"));
            QCOMPARE(Lignes(), avant);
            return;
        }
        QVERIFY(Choisit(dlg.m_CbCote[0], "3"));
        QVERIFY(Choisit(dlg.m_CbCote[8], ""));
        QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Votre enregistrement a été effectué !"});
        // Only the Cote of the nine rows after 2000's year row changed.
        QStringList attendu = avant;
        const int debut = (2000 - 1990) * 10;
        attendu[debut + 1] = "BR=3";
        attendu[debut + 9] = "Alsace=";
        QCOMPARE(Lignes(), attendu);
        QCOMPARE(c.Ligne(10).at(1), QString("3"));
        QCOMPARE(c.Ligne(10).at(3), stockee);
        QCOMPARE(PremierEnrAnnee("2000")[0].cote, QString("3"));
    }

    void coteSaisie_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("stockee"); // "!" = refused
        QTest::newRow("7") << "7" << "7";
        QTest::newRow("blancs autour") << " 7 " << "7";
        QTest::newRow("rien") << "" << "";
        QTest::newRow("25") << "25" << "!";
        QTest::newRow("-1") << "-1" << "!";
        QTest::newRow("lettres") << "bon" << "!";
        QTest::newRow("05") << "05" << "!";
        QTest::newRow("décimale") << "12,5" << "!";
        // clang-format on
    }
    void coteSaisie()
    {
        QFETCH(QString, tape);
        QFETCH(QString, stockee);
        Cave c(2025);
        c.Montre();
        const QStringList avant = Lignes();
        Fixture::Repondeur r;
        CDAjoutAnnee dlg(CDAjoutAnnee::Ajout);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Choisit(dlg.m_CbCote[0], "14"));
        Tape(dlg.m_CbCote[6]->lineEdit(), tape);
        QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);
        if (stockee == "!") {
            QCOMPARE(r.boites.size(), 1);
            QCOMPARE(r.boites[0].texte,
                     QString("La cote « %1 » de la région Loire n'est pas valable : choisissez une "
                             "cote de 0 à 20, ou aucune cote.")
                         .arg(tape.trimmed()));
            QCOMPARE(r.boites[0].titre, QString("Erreur"));
            QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
            QVERIFY(dlg.isVisible());
            QCOMPARE(Lignes(), avant);
            QCOMPARE(c.vue.reconstructions, 0);
        } else {
            QCOMPARE(r.Textes(), QStringList{"Votre enregistrement a été effectué !"});
            QCOMPARE(Lignes(350), Groupe("2025", {"14", "", "", "", "", "", stockee}));
        }
    }

    void anneeAbsente()
    {
        // 2000's group is gone: the list from first to last year still
        // offers it, and the save says it changed nothing.
        Cave c(2025);
        g_pAccesBase->Execute("DELETE FROM ANNEES WHERE rowid > 100 AND rowid <= 110");
        RempliTableAnnees();
        c.Montre();
        const QStringList avant = Lignes();
        Fixture::Repondeur r;
        CDAjoutAnnee dlg(CDAjoutAnnee::Modification);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Choisit(dlg.m_CbAnnee, "2000"));
        QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible de modifier l'année : l'année 2000 n'est pas enregistrée."});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(Lignes(), avant);
        QCOMPARE(c.vue.reconstructions, 0);
    }

    void ecritureRefusee_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("declencheur");
        QTest::addColumn<QString>("texte");
        // The ninth row of the year is refused: the eight before are taken back.
        QTest::newRow("modification") << int(CDAjoutAnnee::Modification)
                                      << "BEFORE UPDATE ON ANNEES WHEN NEW.Type = 'Alsace'"
                                      << "Impossible de modifier l'année";
        QTest::newRow("ajout") << int(CDAjoutAnnee::Ajout) << "BEFORE INSERT ON ANNEES WHEN NEW.Type = 'Alsace'"
                               << "Impossible d'écrire l'enregistrement ANNEE";
    }
    void ecritureRefusee()
    {
        QFETCH(int, mode);
        QFETCH(QString, declencheur);
        QFETCH(QString, texte);
        Cave c(2026);
        g_pAccesBase->Execute("CREATE TRIGGER refus " + declencheur + " BEGIN SELECT RAISE(ABORT, 'refus'); END");
        c.Montre();
        const QStringList avant = Lignes();
        Fixture::Repondeur r;
        CDAjoutAnnee dlg(mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        for (QComboBox* cb : dlg.m_CbCote)
            QVERIFY(Choisit(cb, "12"));
        QTest::mouseClick(dlg.m_BEnregistrer, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Lignes(), avant);
        QCOMPARE(c.vue.reconstructions, 0);
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), 35);
    }

    void boitesReelles()
    {
        // From page 3's button, with the real boxes, answered as a user does.
        Cave c(2025);
        c.Montre();
        QString titre, boite;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAjoutAnnee*>(w);
            if (!dlg)
                return false;
            titre = dlg->windowTitle();
            Choisit(dlg->m_CbCote[0], "18");
            Fixture::Capture(dlg, "ajout-annee");
            Fixture::QuandDialogue([&](QWidget* b) {
                auto* m = qobject_cast<QMessageBox*>(b);
                if (!m)
                    return false;
                boite = m->windowTitle() + "|" + m->text();
                // The box comes before the refresh.
                boite += "|" + QString::number(c.page.m_ListeAnnees->topLevelItemCount());
                m->button(QMessageBox::Ok)->click();
                return true;
            });
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(c.page.m_BAjout, Qt::LeftButton);
        QCOMPARE(titre, QString("Ajout d'une année"));
        QCOMPARE(boite, QString("Information|Votre enregistrement a été effectué !|35"));
        QCOMPARE(Lignes(350), Groupe("2025", {"18"}));
        QCOMPARE(c.page.m_ListeAnnees->topLevelItemCount(), 36);
        QVERIFY(!c.page.m_BAjout->isVisible());

        // The modify button, a year chosen and a rating changed.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAjoutAnnee*>(w);
            if (!dlg)
                return false;
            titre = dlg->windowTitle();
            Choisit(dlg->m_CbAnnee, "2025");
            Choisit(dlg->m_CbCote[1], "16");
            Fixture::Capture(dlg, "modification-annee");
            Fixture::QuandDialogue([&](QWidget* b) {
                auto* m = qobject_cast<QMessageBox*>(b);
                if (!m)
                    return false;
                m->button(QMessageBox::Ok)->click();
                return true;
            });
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(c.page.m_BModif, Qt::LeftButton);
        QCOMPARE(titre, QString("Modification d'une année"));
        QCOMPARE(Lignes(350), Groupe("2025", {"18", "16"}));
        QCOMPARE(c.Ligne(35), (QStringList{"2025", "18", "16", "", "", "", "", "", "", ""}));
        Fixture::Capture(&c.page, "page3-apres");
    }
};

TONNELIX_TEST(TestAnnees)
#include "tst_annees.moc"
