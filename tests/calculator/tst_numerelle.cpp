// The calculator page through its real widgets: typing and clicking
// formulas, the keypad and its selection, the memory, the percent and VAT
// keys, the currencies and their conversion, the settings it reads.
#include "calculator/dconfig.h"
#include "calculator/dstockformule.h"
#include "calculator/monnaies.h"
#include "calculator/numerelledlg.h"
#include "commun/appli.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/profil.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>
#include <memory>

namespace {

// A page made and shown as the tab sheet does.
struct Page {
    // Each Page is a fresh dialog, initialised and then shown and activated, so the focus and
    // geometry checks see a visible, active window, as the tab sheet would give it.
    Page()
    {
        page.Initialise();
        page.show();
        page.activateWindow();
    }
    // Finds a push button by its object name; a missing button comes back null, and clique turns
    // that into a recorded failure named after the button.
    QPushButton* bouton(const char* nom) { return page.findChild<QPushButton*>(QString::fromLatin1(nom)); }
    // QVERIFY2 returns from this helper only, so a missing button is recorded as a failure while
    // the calling test goes on to its own checks.
    void clique(const char* nom)
    {
        QPushButton* b = bouton(nom);
        QVERIFY2(b, nom);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Clicks the keys of a text ("12+3=").
    void touches(const QString& texte)
    {
        // Maps each character to the object name of its keypad button; only characters listed here
        // may appear in a text passed to touches.
        static const QHash<QChar, const char*> noms = {
            {'0', "1013"}, {'1', "1121"}, {'2', "1001"}, {'3', "1002"}, {'4', "1005"}, {'5', "1162"},
            {'6', "1160"}, {'7', "1148"}, {'8', "1154"}, {'9', "1169"}, {',', "1025"}, {'=', "1"},
            {'/', "1017"}, {'*', "1146"}, {'-', "1019"}, {'+', "1020"}, {'(', "1037"}, {')', "1038"},
        };
        // One click per character, in order: "12+3=" is five clicks, and the last one, "=",
        // evaluates the formula without writing "=" into it.
        for (QChar c : texte)
            clique(noms.value(c));
    }
    // Gives the field focus, then types key by key. Each keystroke changes the text, and each
    // change evaluates the formula again, which is why intermediate texts such as "2*" can leave
    // an earlier result on display.
    void tape(const QString& texte)
    {
        page.m_Formule->setFocus();
        QTest::keyClicks(page.m_Formule, texte);
    }
    // Clears the formula, the result and the converted amount together, as clavier checks.
    void efface() { clique("1176"); }
    QString formule() const { return page.m_Formule->text(); }
    QString resultat() const { return page.m_Resultat->text(); }
    // Selects an entry by its visible text; an absent name fails with that name. setCurrentIndex
    // emits the index change, so the page reacts as it would to a user's choice.
    void choisit(QComboBox* c, const QString& nom)
    {
        const int i = c->findText(nom);
        QVERIFY2(i >= 0, qPrintable(nom));
        c->setCurrentIndex(i);
    }
    // Tests write every setting they rely on before building a Page, because init wipes the
    // settings before each test function and each data row.
    CNumerelleDlg page;
};

// A web page of our own on this machine: every request gets the body.
struct ServeurDeTaux : QTcpServer {
    // A local HTTP responder. It answers each request with a bare HTTP/1.0 200 response whose
    // Content-Length is the body size, then disconnects.
    explicit ServeurDeTaux(const QByteArray& corps)
    {
        // Port 0 lets the system pick a free port; Site() reads it back, and the tests check
        // isListening() before using it.
        listen(QHostAddress::LocalHost, 0);
        // corps is captured by value, so each connection's handler keeps its own copy of the body.
        connect(this, &QTcpServer::newConnection, this, [this, corps] {
            QTcpSocket* s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [s, corps] {
                // The request itself is discarded, so any path in the "Page" or "PageTVA" setting
                // gets the same body.
                s->readAll();
                s->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(corps.size()) + "\r\n\r\n" + corps);
                s->disconnectFromHost();
            });
        });
    }
    // The host and port, as the settings "Site" and "SiteTVA" take them.
    QString Site() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }
};

} // namespace

// Qt Test runs the private slots in declaration order, calls init() before each one, and runs a
// function once per row of its _data function.
class TestNumerelle : public QObject {
    Q_OBJECT
private slots:
    // With a French default locale, any formatting that followed the locale would show up. The
    // expected texts keep '.' as the decimal point and have no group separators ("12345670.00").
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        // Downloads reach the test's own server only: no proxy from the
        // environment.
        for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(v);
    }
    // Puts the default locale back to C once every test has run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    // Every test starts from empty settings, so a value read by the page either is written by the
    // test or is the page's own default.
    void init() { Fixture::EffaceReglages(); }

    void depart()
    {
        // The VAT setting is an integer in hundredths: 1960 is shown as "19.60" in the VAT field
        // for France.
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        Page p;
        QStringList noms;
        // Collects the source list in order. The expected list is alphabetical, with "Euro" and
        // "Etats-Unis" sorted among the countries; the target list has the same count.
        for (int i = 0; i < p.page.m_Source->count(); ++i)
            noms << p.page.m_Source->itemText(i);
        const QStringList attendus = {"Allemagne",  "Autriche", "Belgique", "Espagne", "Etats-Unis",
                                      "Euro",       "Finlande", "France",   "Irlande", "Italie",
                                      "Luxembourg", "Pays-Bas", "Portugal"};
        QCOMPARE(noms, attendus);
        QCOMPARE(p.page.m_Cible->count(), 13);
        QCOMPARE(p.page.m_Source->currentText(), QString("France"));
        QCOMPARE(p.page.m_Cible->currentText(), QString("Euro"));
        // France's parity is shown as source; the euro target has no parity, so the target parity
        // text is empty.
        QCOMPARE(p.page.m_PariteSource->text(), QString("6.55957"));
        QCOMPARE(p.page.m_PariteCible->text(), QString());
        QCOMPARE(p.page.m_TauxTVA->text(), QString("19.60"));
        QVERIFY(p.page.m_ValeurDollar->isVisible());
        QVERIFY(p.page.m_DrapeauUS->isVisible());
        QVERIFY(!p.page.m_DrapeauSource->pixmap().isNull());
        QVERIFY(!p.page.m_DrapeauCible->pixmap().isNull());
        // The VAT flag shows the same picture as the source flag, since the VAT rate follows the
        // source currency; the target flag differs.
        QCOMPARE(p.page.m_DrapeauSource->pixmap().toImage(), p.page.m_DrapeauTVA->pixmap().toImage());
        QVERIFY(p.page.m_DrapeauSource->pixmap().toImage() != p.page.m_DrapeauCible->pixmap().toImage());
        // The memory indicator starts at 148 with nothing stored; memoire shows it change to 149
        // after MS and return to 148 after MC.
        QCOMPARE(p.page.IconeMemoire(), 148);
        QVERIFY(!p.page.m_Arrondi->isChecked());
        QCOMPARE(p.page.focusWidget(), p.page.m_Formule);
        // The six picture keys are reachable by a screen reader.
        for (QPushButton* b : {p.page.m_BoutonMC, p.page.m_BoutonMR, p.page.m_BoutonMS, p.page.m_BoutonMPlus,
                               p.page.m_BoutonSqrt, p.page.m_BoutonPourcent}) {
            // Each key that shows a picture instead of text needs an accessible name for a screen
            // reader to announce it.
            QVERIFY(!b->icon().isNull());
            QVERIFY(!b->accessibleName().isEmpty());
        }
        // Every label fits its text.
        for (QLabel* l : p.page.findChildren<QLabel*>())
            if (!l->text().isEmpty())
                QVERIFY2(l->width() >= l->sizeHint().width() || l->wordWrap(), qPrintable(l->objectName()));
        // Button text is measured without '&', since a mnemonic marker such as the one in
        // "&Convertir" is not drawn.
        for (QAbstractButton* b : p.page.findChildren<QAbstractButton*>())
            if (!b->text().isEmpty())
                QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')),
                         qPrintable(b->objectName()));
        // No two keys overlap.
        const QList<QPushButton*> boutons = p.page.findChildren<QPushButton*>();
        // Every ordered pair is compared, so each unordered pair is checked twice; a button is
        // skipped only against itself.
        for (QPushButton* a : boutons)
            for (QPushButton* b : boutons)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " " + b->objectName()));
        // Typing before the capture makes the picture show a formula with its result.
        p.tape("2*(3+4)");
        Fixture::Capture(&p.page, "numerelle");
    }

    // Typed formulas and their result text, with the decimals setting.
    void resultats_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tape");
        // An invalid QVariant leaves "NDecimal" unwritten, so the page's default applies; the rows
        // show that default as two decimals ("3.00").
        QTest::addColumn<QVariant>("decimales");
        QTest::addColumn<QString>("formule");
        QTest::addColumn<QString>("resultat");
        // A typed comma is turned into a point in the formula itself.
        QTest::newRow("virgule") << "1,5*2" << QVariant() << "1.5*2" << "3.00";
        QTest::newRow("division par 0") << "12/0" << QVariant() << "12/0" << "Division par 0 impossible";
        // "0." counts as a zero literal too, while "0.5" divides normally: 12/0.5 = 24.
        QTest::newRow("division par 0.") << "12/0." << QVariant() << "12/0." << "Division par 0 impossible";
        QTest::newRow("division par 0.5") << "12/0.5" << QVariant() << "12/0.5" << "24.00";
        // The result of "2" stays while "2*" does not compile.
        QTest::newRow("ne compile pas") << "2*" << QVariant() << "2*" << "2.00";
        // Power binds tighter than the leading minus: -(2^2) = -4.
        QTest::newRow("puissance et signe") << "-2^2" << QVariant() << "-2^2" << "-4.00";
        // With four decimals, 4 + 3.14159… = 7.14159…, shown as 7.1416.
        QTest::newRow("fonction") << "rac(16)+pi()" << QVariant(4) << "rac(16)+pi()" << "7.1416";
        QTest::newRow("0 décimale gardée") << "10/3" << QVariant(0) << "10/3" << "3";
        // A request for fifteen decimals is held to ten.
        QTest::newRow("au plus 10") << "1/3" << QVariant(15) << "1/3" << "0.3333333333";
        // A setting that is not a number falls back to two decimals: 1/4 is shown as "0.25".
        QTest::newRow("pas un nombre") << "1/4" << QVariant("abc") << "1/4" << "0.25";
        // A negative count gives no decimals: 1/8 = 0.125 is shown as "0".
        QTest::newRow("négatif") << "1/8" << QVariant(-3) << "1/8" << "0";
        QTest::newRow("grand sans groupes") << "1234567*10" << QVariant() << "1234567*10" << "12345670.00";
        // clang-format on
    }
    void resultats()
    {
        QFETCH(QString, tape);
        QFETCH(QVariant, decimales);
        QFETCH(QString, formule);
        QFETCH(QString, resultat);
        // The setting is written as text, so "abc" and "-3" reach the page as given.
        if (decimales.isValid())
            Profil::EcritTexte(Profil::Config, "NDecimal", decimales.toString());
        // The responder collects message boxes instead of showing them; an empty boites means no
        // box was raised.
        Fixture::Repondeur r;
        Page p;
        p.tape(tape);
        QCOMPARE(p.formule(), formule);
        QCOMPARE(p.resultat(), resultat);
        QVERIFY(r.boites.isEmpty());
        // Reading the decimals never writes them.
        QCOMPARE(Profil::LitTexte(Profil::Config, "NDecimal"), decimales.isValid() ? decimales.toString() : QString());
    }

    // A division by a zero literal, key by key: the text says so and the
    // amounts of the last result stay, as for a formula that fails.
    void divisionParZero()
    {
        // With a dollar at 0.8776 euro, 12 francs is 12 / 6.55957 = 1.829388 euros, and 1.829388 ×
        // 0.8776 = 1.605471 dollars.
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Fixture::Repondeur r;
        Page p;
        p.touches("12");
        QCOMPARE(p.resultat(), QString("12.00"));
        QCOMPARE(p.page.m_Converti->text(), QString("1.829388"));
        QCOMPARE(p.page.m_ValeurDollar->text(), QString("1.605471"));
        // First "/0" and then "," are clicked: each time the division message shows while the
        // amounts converted for 12 stay.
        for (const char* touche : {"/0", ","}) {
            p.touches(touche);
            QCOMPARE(p.resultat(), QString("Division par 0 impossible"));
            QCOMPARE(p.page.m_Converti->text(), QString("1.829388"));
            QCOMPARE(p.page.m_ValeurDollar->text(), QString("1.605471"));
        }
        QCOMPARE(p.formule(), QString("12/0."));
        // "12/0.5" = 24, so the euro amount is 24 / 6.55957 = 3.658776.
        p.touches("5");
        QCOMPARE(p.resultat(), QString("24.00"));
        QCOMPARE(p.page.m_Converti->text(), QString("3.658776"));
        // "&Convertir" on the text converts 0, the value it holds.
        p.touches("/0");
        p.clique("1179");
        QCOMPARE(p.page.m_Converti->text(), QString("0.000000"));
        QCOMPARE(p.page.m_ValeurDollar->text(), QString("0.000000"));
        QVERIFY(r.boites.isEmpty());
    }

    void erreurMathematique()
    {
        Fixture::Repondeur r;
        Page p;
        p.tape("12");
        QCOMPARE(p.resultat(), QString("12.00"));
        const QString converti = p.page.m_Converti->text();
        QVERIFY(!converti.isEmpty());
        // setText changes the text, which evaluates the formula; ln(0) is a domain error, and it
        // raises one box with no icon.
        p.page.m_Formule->setText("ln(0)");
        // One box for the one change that gave the error; the result before
        // stays, with its converted amount.
        QCOMPARE(r.Textes(), QStringList{"Erreur dans la formule !"});
        QCOMPARE(r.boites[0].titre, QString("Tonnelix"));
        QCOMPARE(r.boites[0].icone, QMessageBox::NoIcon);
        QCOMPARE(p.resultat(), QString("12.00"));
        QCOMPARE(p.page.m_Converti->text(), converti);
        // "=" is one more action: one more box.
        p.clique("1");
        QCOMPARE(r.boites.size(), 2);
        p.page.m_Formule->clear();
        // Typed key by key, the incomplete prefixes such as "rac(0-1" do not compile and stay
        // silent; only the closing ")" completes a failing formula, which makes exactly one box.
        p.tape("rac(0-1)");
        QCOMPARE(r.boites.size(), 3);
        p.page.m_Formule->clear();
        // ln(1) = 0 works: no new box, and "0.00" replaces the old result.
        p.tape("ln(1)");
        QCOMPARE(r.boites.size(), 3);
        QCOMPARE(p.resultat(), QString("0.00"));
    }

    // A formula that does not compile, or fails with a domain or range
    // error, leaves the last result on display with its amounts, and the
    // memory stores that value.
    void echecGardeLeResultat_data()
    {
        // boite is true for formulas that compile but fail when evaluated, which raise a box; a
        // formula that does not compile is silent.
        QTest::addColumn<QString>("formule");
        QTest::addColumn<bool>("boite");
        // A sign straight after an operator does not compile; this is why MR wraps a negative
        // value in parentheses.
        QTest::newRow("produit par un signe") << "2*-3" << false;
        QTest::newRow("parenthèse ouverte") << "(2" << false;
        QTest::newRow("parenthèse fermée") << "2)" << false;
        // Function names match only in lower case.
        QTest::newRow("nom en capitales") << "EXP(1)" << false;
        QTest::newRow("blancs") << "   " << false;
        QTest::newRow("logarithme de 0") << "ln(0)" << true;
        QTest::newRow("racine d'un négatif") << "rac(0-1)" << true;
        QTest::newRow("arc cosinus hors domaine") << "acos(2)" << true;
        QTest::newRow("exponentielle trop grande") << "exp(1000)" << true;
        // 1E999 is beyond the double range as a literal, and 2^1024 is just past the largest
        // double, so both are range errors.
        QTest::newRow("littéral trop grand") << "1E999" << true;
        QTest::newRow("puissance trop grande") << "2^1024" << true;
    }
    void echecGardeLeResultat()
    {
        QFETCH(QString, formule);
        QFETCH(bool, boite);
        // 1 franc is 1 / 6.55957 = 0.152449 euro, and 0.152449 × 0.8776 = 0.133789 dollar.
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Fixture::Repondeur r;
        Page p;
        p.tape("1");
        QCOMPARE(p.resultat(), QString("1.00"));
        QCOMPARE(p.page.m_Converti->text(), QString("0.152449"));
        QCOMPARE(p.page.m_ValeurDollar->text(), QString("0.133789"));
        p.page.m_Formule->setText(formule);
        QCOMPARE(p.formule(), formule);
        QCOMPARE(p.resultat(), QString("1.00"));
        QCOMPARE(p.page.m_Converti->text(), QString("0.152449"));
        QCOMPARE(p.page.m_ValeurDollar->text(), QString("0.133789"));
        QCOMPARE(r.Textes(), boite ? QStringList{"Erreur dans la formule !"} : QStringList{});
        // MS stores the result still shown (1), whatever the failing formula; M+ then adds that
        // same 1, giving 2.
        p.clique("m_BoutonMS");
        QCOMPARE(p.page.Memoire(), 1.0);
        p.clique("m_BoutonMPlus");
        QCOMPARE(p.page.Memoire(), 2.0);
        // "=" is one more action: one more box, the same result.
        p.clique("1");
        QCOMPARE(r.boites.size(), boite ? 2 : 0);
        QCOMPARE(p.resultat(), QString("1.00"));
        // The next formula that works shows its own result.
        p.page.m_Formule->setText("2+3");
        QCOMPARE(p.resultat(), QString("5.00"));
        QCOMPARE(p.page.m_Converti->text(), QString("0.762245"));
        QCOMPARE(r.boites.size(), boite ? 2 : 0);
    }

    void clavier()
    {
        Fixture::Repondeur r;
        Page p;
        p.touches("12+3=");
        QCOMPARE(p.formule(), QString("12+3"));
        QCOMPARE(p.resultat(), QString("15.00"));
        p.efface();
        QCOMPARE(p.formule(), QString());
        QCOMPARE(p.resultat(), QString());
        QCOMPARE(p.page.m_Converti->text(), QString());
        p.touches("1,5*");
        // The square-root key inserts "rac(", which the clicked "16)" completes: 1.5 × 4 × (2 − 1)
        // = 6.
        p.clique("m_BoutonSqrt");
        p.touches("16)*(2-1)");
        QCOMPARE(p.formule(), QString("1.5*rac(16)*(2-1)"));
        QCOMPARE(p.resultat(), QString("6.00"));
        // Enter in the field is "=".
        QTest::keyClick(p.page.m_Formule, Qt::Key_Return);
        QCOMPARE(p.resultat(), QString("6.00"));
        QCOMPARE(p.page.focusWidget(), p.page.m_Formule);
        QVERIFY(r.boites.isEmpty());
    }

    void selectionGardee()
    {
        Page p;
        p.tape("1234");
        // Selects "23" (start 1, length 2). The key is inserted at the start of the selection, and
        // the selection stays on the same characters, now starting at 2.
        p.page.m_Formule->setSelection(1, 2);
        p.touches("9");
        QCOMPARE(p.formule(), QString("19234"));
        QCOMPARE(p.page.m_Formule->selectedText(), QString("23"));
        QCOMPARE(p.page.m_Formule->selectionStart(), 2);
        QCOMPARE(p.resultat(), QString("19234.00"));
        // Without a selection the key goes at the caret.
        p.page.m_Formule->setCursorPosition(1);
        p.touches("+");
        QCOMPARE(p.formule(), QString("1+9234"));
        QCOMPARE(p.page.m_Formule->cursorPosition(), 2);
    }

    void effaceDernier_data()
    {
        // clang-format off
        QTest::addColumn<QString>("formule");
        QTest::addColumn<QString>("reste");
        QTest::addColumn<QString>("resultat");
        // The key removes the last operator and everything after it: 2*3-4/5 becomes 2*3-4, which
        // is 2.
        QTest::newRow("somme") << "100+20" << "100" << "100.00";
        // A leading sign is not an operator to cut at, so "-5" empties like a plain number.
        QTest::newRow("signe seul") << "-5" << "" << "";
        QTest::newRow("sans opérateur") << "42" << "" << "";
        QTest::newRow("dernier seulement") << "2*3-4/5" << "2*3-4" << "2.00";
        // clang-format on
    }
    void effaceDernier()
    {
        QFETCH(QString, formule);
        QFETCH(QString, reste);
        QFETCH(QString, resultat);
        Page p;
        p.tape(formule);
        p.clique("1174");
        QCOMPARE(p.formule(), reste);
        QCOMPARE(p.resultat(), resultat);
        // When the whole formula goes, the converted amount is cleared too.
        if (reste.isEmpty())
            QCOMPARE(p.page.m_Converti->text(), QString());
    }

    void memoire()
    {
        Page p;
        // Storing a value changes the memory indicator from 148 to 149.
        p.tape("12.5");
        p.clique("m_BoutonMS");
        QCOMPARE(p.page.Memoire(), 12.5);
        QCOMPARE(p.page.IconeMemoire(), 149);
        p.efface();
        // MR inserts the stored value with six decimals, "12.500000", and the new text is
        // evaluated.
        p.clique("m_BoutonMR");
        QCOMPARE(p.formule(), QString("12.500000"));
        QCOMPARE(p.resultat(), QString("12.50"));
        // MR goes at the caret.
        p.page.m_Formule->setText("+1");
        p.page.m_Formule->setCursorPosition(0);
        p.clique("m_BoutonMR");
        QCOMPARE(p.formule(), QString("12.500000+1"));
        QCOMPARE(p.resultat(), QString("13.50"));
        // M+ adds the result as shown.
        p.page.m_Formule->setText("1/3");
        p.clique("m_BoutonMPlus");
        QCOMPARE(p.page.Memoire(), 12.5 + 0.33);
        // A negative memory goes in parentheses.
        p.page.m_Formule->setText("-3");
        p.clique("m_BoutonMS");
        p.page.m_Formule->setText("10*");
        p.clique("m_BoutonMR");
        QCOMPARE(p.formule(), QString("10*(-3.000000)"));
        QCOMPARE(p.resultat(), QString("-30.00"));
        // A small memory keeps its digits (shown with ten decimals).
        Profil::EcritEntier(Profil::Config, "NDecimal", 10);
        p.page.m_Formule->setText("1E-7");
        QCOMPARE(p.resultat(), QString("0.0000001000"));
        p.clique("m_BoutonMS");
        QCOMPARE(p.page.Memoire(), 1E-7);
        Profil::EcritEntier(Profil::Config, "NDecimal", 2);
        // The recalled text carries 1E-7 itself, so 1E7 × it gives 1.00 even at two decimals.
        p.page.m_Formule->setText("1E7*");
        p.clique("m_BoutonMR");
        QCOMPARE(p.resultat(), QString("1.00"));
        // The memory keys store the value shown: a formula that does not
        // compile keeps the last one; a division by 0 or an empty formula
        // shows none.
        const struct {
            const char* formule;
            double stockee;
        } cas[] = {{"2*", 7}, {"12/0", 0}, {"", 0}};
        for (const auto& c : cas) {
            // MC, then an MS whose stored value is overwritten just below, so that the indicator
            // is on before each case.
            p.clique("m_BoutonMC");
            p.clique("m_BoutonMS"); // indicator on
            p.page.m_Formule->setText("7");
            p.clique("m_BoutonMS");
            p.page.m_Formule->setText(c.formule);
            p.clique("m_BoutonMS");
            QCOMPARE(p.page.Memoire(), c.stockee);
            p.page.m_Formule->setText("7");
            p.clique("m_BoutonMS");
            p.page.m_Formule->setText(c.formule);
            p.clique("m_BoutonMPlus");
            QCOMPARE(p.page.Memoire(), 7.0 + c.stockee);
        }
        // Keys clicked as a user does: "12+3*" shows 15 still, which MS stores.
        p.efface();
        p.touches("12+3*");
        QCOMPARE(p.resultat(), QString("15.00"));
        p.clique("m_BoutonMS");
        QCOMPARE(p.page.Memoire(), 15.0);
        p.clique("m_BoutonMC");
        QCOMPARE(p.page.Memoire(), 0.0);
        QCOMPARE(p.page.IconeMemoire(), 148);
    }

    // MS and M+ take the result as shown, to its decimals, clicked as a
    // user does.
    void memoireDuResultatAffiche_data()
    {
        // clang-format off
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("affiche");
        QTest::addColumn<double>("stockee");
        // rappel is the MR text after MS and M+, that is, twice the shown value with six decimals:
        // 2 × 0.6667 = 1.3334, written "1.333400".
        QTest::addColumn<QString>("rappel"); // MR after MS and M+
        QTest::newRow("10/3 à 2 décimales") << 2 << "10/3" << "3.33" << 3.33 << "6.660000";
        QTest::newRow("10/3 sans décimale") << 0 << "10/3" << "3" << 3.0 << "6.000000";
        QTest::newRow("2/3 à 4 décimales") << 4 << "2/3" << "0.6667" << 0.6667 << "1.333400";
        // 0 − 7/3 is shown as -2.33; doubled, that is -4.66, recalled in parentheses.
        QTest::newRow("négatif") << 2 << "0-7/3" << "-2.33" << -2.33 << "(-4.660000)";
        // The division message stands for no value: MS and M+ store 0.
        QTest::newRow("division par 0") << 2 << "7/0" << "Division par 0 impossible" << 0.0 << "0.000000";
        // clang-format on
    }
    void memoireDuResultatAffiche()
    {
        QFETCH(int, decimales);
        QFETCH(QString, touches);
        QFETCH(QString, affiche);
        QFETCH(double, stockee);
        QFETCH(QString, rappel);
        Profil::EcritEntier(Profil::Config, "NDecimal", decimales);
        Page p;
        p.touches(touches);
        QCOMPARE(p.resultat(), affiche);
        p.clique("m_BoutonMS");
        QCOMPARE(p.page.Memoire(), stockee);
        p.clique("m_BoutonMPlus");
        QCOMPARE(p.page.Memoire(), stockee + stockee);
        p.efface();
        p.clique("m_BoutonMR");
        QCOMPARE(p.formule(), rappel);
    }

    void pourcent_data()
    {
        // clang-format off
        QTest::addColumn<QString>("formule");
        QTest::addColumn<bool>("tape"); // "%" typed rather than clicked
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QString>("resultat");
        // The percent key turns the last operand into that percent of the base: 20% of 100 = 20,
        // written "20.00".
        QTest::newRow("somme") << "100+20" << false << "100+20.00" << "120.00";
        // A typed "%" acts as the key does: 10% of 200 = 20.
        QTest::newRow("somme tapée") << "200+10%" << true << "200+20.00" << "220.00";
        // Also for a difference: 25% of 80 = 20.
        QTest::newRow("différence") << "80-25" << false << "80-20.00" << "60.00";
        // After * or / the operand is only divided by 100: 20 becomes 0.2.
        QTest::newRow("produit") << "100*20%" << true << "100*0.2" << "20.00";
        QTest::newRow("quotient") << "100/20" << false << "100/0.2" << "500.00";
        // The base is taken inside the parentheses: 20% of 100, and the parentheses are kept.
        QTest::newRow("parenthèse gardée") << "(100+20)%" << true << "(100+20.00)" << "120.00";
        // Neither compiles: the result of "3" stays.
        QTest::newRow("base après la parenthèse") << "3*(50+10" << false << "3*(50+5.00" << "3.00";
        // The base is the whole left side, 2*50 = 100, so 10% gives 10: 100 + 10 = 110.
        QTest::newRow("base sur tout le côté gauche") << "2*50+10" << false << "2*50+10.00" << "110.00";
        // With no operator, 50% is 50/100 = 0.5.
        QTest::newRow("sans opérateur") << "50%" << true << "0.5" << "0.50";
        // 10% of -200 is -20, written in parentheses so that the "+" keeps a valid operand.
        QTest::newRow("base négative") << "-200+10" << false << "-200+(-20.00)" << "-220.00";
        // clang-format on
    }
    void pourcent()
    {
        QFETCH(QString, formule);
        QFETCH(bool, tape);
        QFETCH(QString, apres);
        QFETCH(QString, resultat);
        Fixture::Repondeur r;
        Page p;
        // Both branches type the formula; for the typed rows the "%" in the text is what applies
        // the percent, while the other rows click the key.
        if (tape) {
            p.tape(formule);
        } else {
            p.tape(formule);
            p.clique("m_BoutonPourcent");
        }
        QCOMPARE(p.formule(), apres);
        QCOMPARE(p.resultat(), resultat);
        QVERIFY(r.boites.isEmpty());
    }

    void tva()
    {
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        Fixture::Repondeur r;
        Page p;
        p.tape("100+");
        // The VAT key inserts the rate as a percent of what comes before the trailing operator:
        // 19.60% of 100 = 19.60.
        p.clique("1074");
        QCOMPARE(p.formule(), QString("100+19.60"));
        QCOMPARE(p.resultat(), QString("119.60"));
        QVERIFY(r.boites.isEmpty());
        // A formula that does not end in an operator is left unchanged and gets one warning box
        // with an Ok button; Vide empties the responder between cases.
        for (const char* f : {"", "100", "100+20"}) {
            r.Vide();
            p.page.m_Formule->setText(f);
            p.clique("1074");
            QCOMPARE(p.formule(), QString(f));
            QCOMPARE(r.Textes(),
                     QStringList{"Pour appliquer un taux de TVA\nvous devez le faire précéder d'un opérateur !"});
            QCOMPARE(r.boites[0].titre, QString("Attention !"));
            QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
            QCOMPARE(r.boites[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // A rate typed with a comma.
        p.page.m_TauxTVA->setText("5,5");
        p.page.m_Formule->setText("200-");
        p.clique("1074");
        QCOMPARE(p.formule(), QString("200-11.00"));
        QCOMPARE(p.resultat(), QString("189.00"));
    }

    // Source, target, result -> converted amount and dollar value.
    void conversion_data()
    {
        // clang-format off
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("dollar"); // the "Dollar" setting
        QTest::addColumn<QString>("formule");
        QTest::addColumn<bool>("arrondi");
        QTest::addColumn<QString>("converti");
        QTest::addColumn<QString>("valeurDollar");
        // 655.957 / 6.55957 = 100 euros, and 100 × 0.8776 = 87.76 dollars, with six decimals when
        // rounding is off.
        QTest::newRow("francs en euros") << "France" << "Euro" << "0.8776" << "655.957" << false << "100.000000" << "87.760000";
        QTest::newRow("francs en euros arrondis") << "France" << "Euro" << "0.8776" << "655.957" << true << "100.00" << "87.76";
        // 100 / 6.55957 = 15.244902, rounded to 15.24. The dollars come from the unrounded euros:
        // 15.244902 × 0.8776 = 13.3789, so 13.38 (15.24 × 0.8776 would give 13.37).
        QTest::newRow("100 francs") << "France" << "Euro" << "0.8776" << "100" << true << "15.24" << "13.38";
        // Francs to marks go through the euro: 100 euros × 1.95583 = 195.583.
        QTest::newRow("francs en marks") << "France" << "Allemagne" << "0.8776" << "655.957" << false << "195.583000" << "87.760000";
        QTest::newRow("euros en lires") << "Euro" << "Italie" << "0.8776" << "1" << false << "1936.270000" << "0.877600";
        // With the dollar as target, the dollar-value field is empty; 100 × 0.8776 = 87.76.
        QTest::newRow("euros en dollars") << "Euro" << "Etats-Unis" << "0.8776" << "100" << false << "87.760000" << "";
        QTest::newRow("dollars en euros") << "Etats-Unis" << "Euro" << "0.8776" << "87.76" << true << "100.00" << "";
        // An empty, zero or non-numeric rate makes any conversion involving the dollar show the
        // invalid-rate text.
        QTest::newRow("dollar vide") << "Etats-Unis" << "Euro" << "" << "10" << false << CNumerelleDlg::TexteTauxInvalide() << "";
        QTest::newRow("dollar 0") << "Euro" << "Etats-Unis" << "0" << "10" << false << CNumerelleDlg::TexteTauxInvalide() << "";
        QTest::newRow("dollar en lettres") << "Etats-Unis" << "Euro" << "abc" << "10" << false << CNumerelleDlg::TexteTauxInvalide() << "";
        // Without the dollar involved, the conversion still works and only the dollar value shows
        // the invalid-rate text; a negative rate counts as invalid.
        QTest::newRow("sans taux du dollar") << "France" << "Euro" << "" << "655.957" << false << "100.000000"
                                             << CNumerelleDlg::TexteTauxInvalide();
        QTest::newRow("taux négatif") << "France" << "Euro" << "-1" << "655.957" << false << "100.000000"
                                      << CNumerelleDlg::TexteTauxInvalide();
        // clang-format on
    }
    void conversion()
    {
        QFETCH(QString, source);
        QFETCH(QString, cible);
        QFETCH(QString, dollar);
        QFETCH(QString, formule);
        QFETCH(bool, arrondi);
        QFETCH(QString, converti);
        QFETCH(QString, valeurDollar);
        Profil::EcritTexte(Profil::Config, "Dollar", dollar);
        Page p;
        p.choisit(p.page.m_Source, source);
        p.choisit(p.page.m_Cible, cible);
        QCOMPARE(p.page.m_Source->currentText(), source);
        QCOMPARE(p.page.m_Cible->currentText(), cible);
        if (arrondi)
            QTest::mouseClick(p.page.m_Arrondi, Qt::LeftButton, {}, QPoint(5, p.page.m_Arrondi->height() / 2));
        QCOMPARE(p.page.m_Arrondi->isChecked(), arrondi);
        p.tape(formule);
        QCOMPARE(p.page.m_Converti->text(), converti);
        QCOMPARE(p.page.m_ValeurDollar->text(), valeurDollar);
        // "&Convertir" gives the same.
        p.page.m_Converti->clear();
        p.clique("1179");
        QCOMPARE(p.page.m_Converti->text(), converti);
    }

    void conversionSurLaValeurExacte()
    {
        // With no decimals, 655.957 is shown as "656", but the conversion uses the exact value:
        // 655.957 / 6.55957 = 100.
        Profil::EcritEntier(Profil::Config, "NDecimal", 0);
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Page p;
        p.tape("655.957");
        QCOMPARE(p.resultat(), QString("656"));
        QCOMPARE(p.page.m_Converti->text(), QString("100.000000"));
        // Rounding uses the decimals setting, 0 here: 100 euros and 87.76 dollars become "100" and
        // "88".
        QTest::mouseClick(p.page.m_Arrondi, Qt::LeftButton, {}, QPoint(5, p.page.m_Arrondi->height() / 2));
        QCOMPARE(p.page.m_Converti->text(), QString("100"));
        QCOMPARE(p.page.m_ValeurDollar->text(), QString("88"));
        // Rounding does not rewrite "NDecimal"; the fallback 99 would reveal a missing key.
        QCOMPARE(Profil::LitEntier(Profil::Config, "NDecimal", 99), 0);
    }

    void arrondiEnregistre()
    {
        Page p;
        // Each toggle writes "ArrondiEuro" right away: 1 when checked, 0 when unchecked; the
        // fallback -1 would reveal a missing key.
        QTest::mouseClick(p.page.m_Arrondi, Qt::LeftButton, {}, QPoint(5, p.page.m_Arrondi->height() / 2));
        QCOMPARE(Profil::LitEntier(Profil::Config, "ArrondiEuro", -1), 1);
        QTest::mouseClick(p.page.m_Arrondi, Qt::LeftButton, {}, QPoint(5, p.page.m_Arrondi->height() / 2));
        QCOMPARE(Profil::LitEntier(Profil::Config, "ArrondiEuro", -1), 0);
        Profil::EcritEntier(Profil::Config, "ArrondiEuro", 1);
        // A new page reads the saved choice and starts checked.
        Page q;
        QVERIFY(q.page.m_Arrondi->isChecked());
    }

    // A rounding choice that cannot be saved is told; it holds until the
    // program ends, and the settings keep the one before.
    void arrondiNonEnregistre()
    {
        Profil::EcritEntier(Profil::Config, "ArrondiEuro", 0);
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        // The raw settings file is kept in order to compare it byte for byte after the failed
        // save.
        const QByteArray avant = Fixture::FichierReglages();
        Fixture::Repondeur r;
        Page p;
        p.tape("655.957");
        {
            // Saves fail only while this object lives, so only the click inside the braces meets
            // the failure.
            Fixture::DisquePlein plein;
            QTest::mouseClick(p.page.m_Arrondi, Qt::LeftButton, {}, QPoint(5, p.page.m_Arrondi->height() / 2));
        }
        // The box wraps the message in Profil::TexteEchec, is titled "Erreur" and belongs to the
        // page's window.
        QCOMPARE(r.Textes(),
                 QStringList{Profil::TexteEchec("Le choix de l'arrondi vaut jusqu'à la fermeture de Tonnelix.")});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].proprietaire, p.page.window());
        // The checkbox stays checked and the rounding applies at once ("100.00"), although nothing
        // was written.
        QVERIFY(p.page.m_Arrondi->isChecked());
        QCOMPARE(p.page.m_Converti->text(), QString("100.00"));
        QCOMPARE(Fixture::FichierReglages(), avant);
        QCOMPARE(Profil::LitEntier(Profil::Config, "ArrondiEuro", -1), 0);
        // The next save that works does not carry it.
        QVERIFY(Profil::EcritTexte(Profil::Config, "Yen", "100"));
        QVERIFY(Fixture::FichierReglages().contains("ArrondiEuro=0"));
    }

    // Rates downloaded that cannot be saved: the download's box says so in
    // place of its end, and the old rates stay in use.
    void telechargementNonEnregistre_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::newRow("dollar") << true;
        QTest::newRow("TVA") << false;
    }
    void telechargementNonEnregistre()
    {
        QFETCH(bool, dollar);
        // One body holds both a dollar fragment and a France VAT fragment, so the same server
        // serves either download.
        ServeurDeTaux serveur("<td>US dollar</td><td>1.0500</td><p>France=21.2</p>");
        QVERIFY(serveur.isListening());
        // The row chooses which pair of settings, "Site"/"Page" or "SiteTVA"/"PageTVA", points at
        // the local server.
        Profil::EcritTexte(Profil::Config, dollar ? "Site" : "SiteTVA", serveur.Site());
        Profil::EcritTexte(Profil::Config, dollar ? "Page" : "PageTVA", "/taux.html");
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        const QByteArray avant = Fixture::FichierReglages();
        Fixture::Repondeur r;
        Page p;
        {
            Fixture::DisquePlein plein;
            // The button clicked matches the row's download; the download runs while saves fail.
            p.clique(dollar ? "1031" : "1145");
        }
        QCOMPARE(r.Textes(),
                 QStringList{Profil::TexteEchec(dollar ? "La valeur du dollar US téléchargée n'est pas enregistrée."
                                                       : "Les taux de TVA téléchargés ne sont pas enregistrés.")});
        // The failure text takes the place of the download's usual end message, in a box with the
        // download's error title.
        QCOMPARE(r.boites[0].titre, QString("Erreur de Téléchargement !"));
        QCOMPARE(Fixture::FichierReglages(), avant);
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("0.8776"));
        // The rate held in g_TauxDollar stays the old one as well as the setting.
        QCOMPARE(g_TauxDollar, 0.8776);
        QCOMPARE(Profil::LitEntier(Profil::Config, "TFR"), 1960);
        // Choosing another source and then France again reloads the VAT field, which shows the old
        // 19.60 rather than the downloaded 21.2.
        p.choisit(p.page.m_Source, "Allemagne");
        p.choisit(p.page.m_Source, "France");
        QCOMPARE(p.page.m_TauxTVA->text(), QString("19.60"));
    }

    // What a screen reader reaches: each parity label's name and its value,
    // kept current; the rounding box stored however its state changes.
    void accessibilite()
    {
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Page p;
        CNumerelleDlg& d = p.page;
        QAccessibleInterface* source = QAccessible::queryAccessibleInterface(d.m_PariteSource);
        QAccessibleInterface* cible = QAccessible::queryAccessibleInterface(d.m_PariteCible);
        QVERIFY(source && cible);
        // Each parity label has a fixed accessible name, and its description is the parity text
        // shown.
        QCOMPARE(source->text(QAccessible::Name), QString("Parité de la monnaie source"));
        QCOMPARE(source->text(QAccessible::Description), QString("6.55957"));
        QCOMPARE(cible->text(QAccessible::Name), QString("Parité de la monnaie cible"));
        QCOMPARE(cible->text(QAccessible::Description), QString()); // the euro has none
        // Italy as target gives 1936.27 as the target description.
        p.choisit(d.m_Cible, "Italie");
        QCOMPARE(cible->text(QAccessible::Description), QString("1936.27"));
        p.choisit(d.m_Source, "Allemagne");
        QCOMPARE(source->text(QAccessible::Description), QString("1.95583"));
        // The dollar as target forces the euro as source: the target description becomes the
        // dollar rate and the source's is emptied.
        p.choisit(d.m_Cible, "Etats-Unis");
        QCOMPARE(cible->text(QAccessible::Description), QString("0.8776"));
        QCOMPARE(source->text(QAccessible::Description), QString());
        p.choisit(d.m_Source, "France");
        p.choisit(d.m_Cible, "Euro");
        // Back to France and the euro, the source description matches the label's own text again.
        QCOMPARE(source->text(QAccessible::Description), d.m_PariteSource->text());
        QCOMPARE(cible->text(QAccessible::Description), QString());

        // "Appliquer l'arrondi" through its accessible actions, then a key.
        p.tape("655.957");
        QCOMPARE(d.m_Converti->text(), QString("100.000000"));
        QAccessibleInterface* arrondi = QAccessible::queryAccessibleInterface(d.m_Arrondi);
        QVERIFY(arrondi);
        QAccessibleActionInterface* actions = arrondi->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        // The toggle action checks the box, saves 1 and rounds the amount, as a click does.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(d.m_Arrondi->isChecked());
        QCOMPARE(Profil::LitEntier(Profil::Config, "ArrondiEuro", -1), 1);
        QCOMPARE(d.m_Converti->text(), QString("100.00"));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // QTRY_VERIFY processes events until the box is unchecked, allowing the press action to
        // complete after doAction returns.
        QTRY_VERIFY(!d.m_Arrondi->isChecked());
        QCOMPARE(Profil::LitEntier(Profil::Config, "ArrondiEuro", -1), 0);
        QCOMPARE(d.m_Converti->text(), QString("100.000000"));
        d.m_Arrondi->setFocus();
        // Space on the focused box toggles it back on, and this is saved too.
        QTest::keyClick(d.m_Arrondi, Qt::Key_Space);
        QVERIFY(d.m_Arrondi->isChecked());
        QCOMPARE(Profil::LitEntier(Profil::Config, "ArrondiEuro", -1), 1);
    }

    void changementsDeMonnaie()
    {
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        // "TAL" 1600 is shown as "16.00" when Germany becomes the source.
        Profil::EcritEntier(Profil::Config, "TAL", 1600);
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Page p;
        CNumerelleDlg& d = p.page;
        p.tape("100");
        QVERIFY(!d.m_Converti->text().isEmpty());
        // The euro on both sides: the other side becomes France.
        p.choisit(d.m_Source, "Euro");
        QCOMPARE(d.m_Cible->currentText(), QString("France"));
        QCOMPARE(d.m_PariteCible->text(), QString("6.55957"));
        QCOMPARE(d.m_TauxTVA->text(), QString("0.00"));
        QCOMPARE(d.m_Converti->text(), QString());
        // The same rule from the other side: euro as target moves the source back to France and
        // its 19.60.
        p.choisit(d.m_Cible, "Euro");
        QCOMPARE(d.m_Source->currentText(), QString("France"));
        QCOMPARE(d.m_TauxTVA->text(), QString("19.60"));
        // The dollar as source: target euro, three controls hidden.
        p.choisit(d.m_Source, "Etats-Unis");
        QCOMPARE(d.m_Cible->currentText(), QString("Euro"));
        QCOMPARE(d.m_PariteSource->text(), QString("0.8776"));
        QVERIFY(!d.m_ValeurDollar->isVisible());
        QVERIFY(!d.m_DrapeauUS->isVisible());
        QVERIFY(!d.m_PariteCible->isVisible());
        p.choisit(d.m_Source, "Allemagne");
        QVERIFY(d.m_ValeurDollar->isVisible() && d.m_DrapeauUS->isVisible() && d.m_PariteCible->isVisible());
        QCOMPARE(d.m_TauxTVA->text(), QString("16.00"));
        // The dollar as target forces the euro as source; its VAT rate follows.
        p.choisit(d.m_Cible, "Etats-Unis");
        QCOMPARE(d.m_Source->currentText(), QString("Euro"));
        QCOMPARE(d.m_TauxTVA->text(), QString("0.00"));
        QCOMPARE(d.m_DrapeauSource->pixmap().toImage(), d.m_DrapeauTVA->pixmap().toImage());
        QVERIFY(!d.m_ValeurDollar->isVisible());
        // The euro as target with the euro as source moves the source to France; the dollar value
        // shows again.
        p.choisit(d.m_Cible, "Euro");
        QCOMPARE(d.m_Source->currentText(), QString("France"));
        QCOMPARE(d.m_TauxTVA->text(), QString("19.60"));
        QVERIFY(d.m_ValeurDollar->isVisible());
    }

    // Boxes shown for real, answered by a timer as a user would.
    void boitesReelles()
    {
        Page p;
        QStringList vues;
        // Handles only message boxes: it records "title|text" and clicks Ok. Any other widget is
        // left alone by returning false.
        auto reponds = [&vues](QWidget* w) {
            auto* boite = qobject_cast<QMessageBox*>(w);
            if (!boite)
                return false;
            vues << boite->windowTitle() + "|" + boite->text();
            boite->button(QMessageBox::Ok)->click();
            return true;
        };
        p.tape("12");
        // A responder is installed before each action expected to show a real box.
        Fixture::QuandDialogue(reponds);
        p.page.m_Formule->setText("ln(0)");
        QCOMPARE(vues, QStringList{"Tonnelix|Erreur dans la formule !"});
        QCOMPARE(p.resultat(), QString("12.00"));
        Fixture::QuandDialogue(reponds);
        p.page.m_Formule->setText("100");
        // The VAT key on "100", which has no trailing operator, shows the warning; the formula
        // stays.
        p.clique("1074");
        QCOMPARE(vues.size(), 2);
        QCOMPARE(vues[1],
                 QString("Attention !|Pour appliquer un taux de TVA\nvous devez le faire précéder d'un opérateur !"));
        QCOMPARE(p.formule(), QString("100"));
        // The page goes on working.
        p.touches("+1=");
        QCOMPARE(p.resultat(), QString("101.00"));
    }

    // The sixth tab of the running program, as a new user goes through it.
    void dansLeProgramme()
    {
        Fixture::Appli appli;
        // Starts the whole program with its main frame and view; the test fails if the start
        // fails.
        QVERIFY(appli.Demarre());
        appli.Frame()->show();
        auto* onglets = appli.Vue()->findChild<QTabWidget*>();
        QVERIFY(onglets);
        QCOMPARE(onglets->tabText(5), QString("Numerelle Euro"));
        // Clicks the centre of the sixth tab's rectangle, as a user would, then checks that the
        // page behind it is initialised.
        QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(5).center());
        auto* page = qobject_cast<CNumerelleDlg*>(onglets->widget(5));
        QVERIFY(page && page->EstInitialisee());
        for (QWidget* w : {static_cast<QWidget*>(page->m_Formule), static_cast<QWidget*>(page->m_Resultat),
                           static_cast<QWidget*>(page->m_Source), static_cast<QWidget*>(page->m_BoutonMC)})
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // Unlike Page::clique, this one also requires the button to be enabled.
        auto clique = [page](const char* nom) {
            QPushButton* b = page->findChild<QPushButton*>(QString::fromLatin1(nom));
            QVERIFY2(b && b->isEnabled(), nom);
            QTest::mouseClick(b, Qt::LeftButton);
        };
        Fixture::Repondeur r;

        // Settings first: the dollar rate and 3 decimals.
        Fixture::QuandDialogue([](QWidget* w) {
            auto* d = qobject_cast<CDConfig*>(w);
            if (!d)
                return false;
            QTreeWidget* l = d->m_Parites;
            l->setCurrentItem(l->topLevelItem(0));
            QTest::keyClick(l, Qt::Key_Return);
            auto* editeur = l->viewport()->findChild<QLineEdit*>();
            editeur->selectAll();
            QTest::keyClicks(editeur, "0,8776");
            QTest::keyClick(editeur, Qt::Key_Return);
            // Lets the edit commit to the tree before the dialog is confirmed.
            QCoreApplication::processEvents();
            d->m_Curseur->setValue(3);
            Fixture::Capture(d, "programme-valeur-des-monnaies");
            QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        clique("1021");
        // The comma-typed "0,8776" is saved as "0.8776".
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("0.8776"));
        QCOMPARE(Profil::LitEntier(Profil::Config, "NDecimal", 99), 3);

        // 100 francs typed: euros and dollars, then rounded.
        page->m_Formule->setFocus();
        QTest::keyClicks(page->m_Formule, "100");
        // Three decimals now: 100 francs is 15.244902 euros and 13.378926 dollars.
        QCOMPARE(page->m_Resultat->text(), QString("100.000"));
        QCOMPARE(page->m_Converti->text(), QString("15.244902"));
        QCOMPARE(page->m_ValeurDollar->text(), QString("13.378926"));
        QTest::mouseClick(page->m_Arrondi, Qt::LeftButton, {}, QPoint(5, page->m_Arrondi->height() / 2));
        // Rounding follows the three decimals: 15.245 and 13.379.
        QCOMPARE(page->m_Converti->text(), QString("15.245"));
        QCOMPARE(page->m_ValeurDollar->text(), QString("13.379"));

        // Clicked keys, the memory, VAT.
        clique("1176");
        // Per the keypad table, these are "1", "2", "*", "4" and "=": 12 × 4 = 48, which MS then
        // stores.
        for (const char* t : {"1121", "1001", "1146", "1005", "1"})
            clique(t);
        QCOMPARE(page->m_Formule->text(), QString("12*4"));
        QCOMPARE(page->m_Resultat->text(), QString("48.000"));
        clique("m_BoutonMS");
        clique("1020");
        // The VAT rate is written after the page is built, and switching the source away and back
        // makes the page read it.
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        page->m_Source->setCurrentIndex(page->m_Source->findText("Allemagne"));
        page->m_Source->setCurrentIndex(page->m_Source->findText("France"));
        QCOMPARE(page->m_TauxTVA->text(), QString("19.60"));
        // 19.60% of 48 = 9.408, shown with three decimals; 48 + 9.408 = 57.408.
        clique("1074");
        QCOMPARE(page->m_Formule->text(), QString("12*4+9.408"));
        QCOMPARE(page->m_Resultat->text(), QString("57.408"));
        clique("1020");
        // MR adds "48.000000": 57.408 + 48 = 105.408.
        clique("m_BoutonMR");
        QCOMPARE(page->m_Formule->text(), QString("12*4+9.408+48.000000"));
        QCOMPARE(page->m_Resultat->text(), QString("105.408"));

        // Stored and brought back.
        clique("1086");
        QCOMPARE(Profil::LitTexte(Profil::Formules, "0"), QString("12*4+9.408+48.000000"));
        clique("1176");
        // After clearing, the first stored formula is picked in the list dialog and brought back;
        // its result is 105.408 again.
        Fixture::QuandDialogue([](QWidget* w) {
            auto* d = qobject_cast<CDStockFormule*>(w);
            if (!d)
                return false;
            d->m_Liste->setCurrentRow(0);
            Fixture::Capture(d, "programme-formules-enregistrees");
            QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        clique("1085");
        QCOMPARE(page->m_Resultat->text(), QString("105.408"));

        // The dollar rate downloaded from a page of our own.
        ServeurDeTaux serveur("<td>US dollar</td><td>1.0500</td>");
        QVERIFY(serveur.isListening());
        Profil::EcritTexte(Profil::Config, "Site", serveur.Site());
        Profil::EcritTexte(Profil::Config, "Page", "/dollar.html");
        // The download saves the rate text as served, "1.0500", and ends with one box.
        clique("1031");
        QCOMPARE(r.Textes(), QStringList{"Le téléchargement de la valeur du dollar US est terminé"});
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("1.0500"));
        // 105.408 / 6.55957 = 16.069346 euros, and × 1.05 = 16.872813, rounded to three decimals
        // as 16.873.
        clique("1179");
        QCOMPARE(page->m_ValeurDollar->text(), QString("16.873"));
        Fixture::Capture(appli.Frame(), "numerelle-programme");
    }
};

TONNELIX_TEST(TestNumerelle)
#include "tst_numerelle.moc"
