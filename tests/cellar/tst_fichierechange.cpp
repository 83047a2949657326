// The handheld exchange file on its own: the bytes of a written line, the
// checks of a read line, the line ends, the type tables, and the fuzz
// corpus replayed through the reader.
#include "cellar/fichierechange.h"
#include "commun/testmain.h"
#include "fuzz/essailecteur.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace E = FichierEchange;
using Defaut = E::Defaut;
// Registers the failure code and the encoding code with Qt's meta-type system, so QTest::addColumn
// and QFETCH can carry them as data columns, and so can QList<Defaut> in codeDesLignes.
Q_DECLARE_METATYPE(FichierEchange::Defaut)
Q_DECLARE_METATYPE(Codage::Code)

namespace {

// The purchase of the format's own example.
E::Achat DomaineX()
{
    E::Achat a;
    a.date = "05/03/2004";
    a.millesime = 2001;
    a.type = "Languedoc";
    a.appellation = "Corbières";
    a.nom = "Domaine X";
    a.nbAchat = 6;
    // Four of the six bottles are still in stock; the two counts are stored apart, and the rows
    // below show that neither bounds the other.
    a.stock = 4;
    // The price is the total for the purchase. The written line derives the unit price from it: 60
    // / 6 bottles gives 10.00.
    a.prix = 60;
    return a;
}

// Wraps the C string's bytes unchanged, so each escaped byte in a literal stays one byte in the
// file data instead of being re-encoded as a QString would be.
QByteArray cp1252(const char* s) { return QByteArray(s); }

// The expected form of DomaineX, ending with "/Euro". The date is turned to year, month, day
// (05/03/2004 becomes 20040305), the type "Languedoc" is exported as "Languedoc Rouge", and the
// cru field stays empty between two slashes. It holds 11 slash-separated fields and is 147
// characters long once a name of 85 characters replaces "Domaine X".
const char* const LigneX = "20040305/2001/Languedoc Rouge/Corbi\xe8res//Domaine X/6/4/10.00/60.00/Euro";

// Decodes bytes through the same line splitter as the reader and keeps the first line. value(0)
// gives an empty QString when there are no lines, so an empty input yields an empty line instead
// of an out-of-range access.
QString lu(const QByteArray& octets) { return E::Lignes(octets).value(0); }

} // namespace

// Checks the exchange-file format at every level: the bytes the writer produces, the reasons the
// line reader gives for refusing, how a line is split into fields, line ends and encoding
// detection, the type name tables, the streaming reader on large input, and agreement between
// writer and reader over random purchases.
class TestFichierEchange : public QObject {
    Q_OBJECT
private slots:
    // ecritLigne and litLigneExemple change the default locale, and later tests build numbers with
    // the default. Resetting it to C after every function keeps the result of each test
    // independent of the tests run before it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void ecritLigne_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("nb");
        QTest::addColumn<int>("stock");
        QTest::addColumn<double>("prix");
        QTest::addColumn<QByteArray>("octets");
        // Each case runs once under French, where the decimal separator is a comma, and once under
        // C. The expected bytes are the same in both, so the row proves that the writer's numbers
        // never follow the default locale.
        for (const QLocale& l : {QLocale(QLocale::French), QLocale::c()}) {
            const QByteArray nomLocale = l.language() == QLocale::French ? "fr: " : "C: ";
            auto ligne = [&](const char* cas, const QString& date, const QString& type, const QString& nom, double nb,
                             int stock, double prix, const QByteArray& octets) {
                QTest::newRow(nomLocale + cas) << l << date << type << nom << nb << stock << prix << octets;
            };
            ligne("exemple du format", "05/03/2004", "Languedoc", "Domaine X", 6, 4, 60, cp1252(LigneX) + "\r\r\n");
            // 1234.5 / 12 is exactly 102.875, which is written as 102.88. Stock 0 is still written
            // as a plain "0".
            ligne("épuisé, apostrophe et accents", "31/12/1999", "Bordeaux Rouge", "Château d'Yquem", 12, 0, 1234.5,
                  "19991231/2001/Bordeaux Rouge/Corbi\xe8res//Ch\xe2teau d'Yquem/12/0/102.88/1234.50/Euro\r\r\n");
            // The name is given through UTF-8 escapes and expected as single Windows-1252 bytes in
            // the output. The unit price 123456.78 / 3 = 41152.26 checks that six integer digits
            // keep their cents.
            ligne("six chiffres et centimes", "01/02/2020", "Alsace",
                  "Cuv\xc3\xa9"
                  "e \xe2\x82\xac",
                  3, 0, 123456.78,
                  "20200201/2001/Alsace Blanc/Corbi\xe8res//Cuv\xe9"
                  "e \x80/3/0/41152.26/123456.78/Euro\r\r\n");
            // With no bottles bought, the unit price is written as 0.00 instead of dividing by
            // zero.
            ligne("aucune bouteille achetée", "01/02/2020", "Roussillon", "Z", 0, 0, 50,
                  "20200201/2001/Roussillon Rouge/Corbi\xe8res//Z/0/0/0.00/50.00/Euro\r\r\n");
            // Only the whole part of 6.9 is written as the count, but the unit price still divides
            // by the real 6.9: 69 / 6.9 = 10.00.
            ligne("partie entière du nombre acheté", "01/02/2020", "Cahors", "Z", 6.9, 6, 69,
                  "20200201/2001/Cahors Rouge/Corbi\xe8res//Z/6/6/10.00/69.00/Euro\r\r\n");
            // An empty date leaves the first field empty, so the line begins with a slash. The
            // type, already "Languedoc Rouge", is left as it is.
            ligne("sans date", "", "Languedoc Rouge", "Z", 1, 1, 0,
                  "/2001/Languedoc Rouge/Corbi\xe8res//Z/1/1/0.00/0.00/Euro\r\r\n");
        }
    }
    void ecritLigne()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, date);
        QFETCH(QString, type);
        QFETCH(QString, nom);
        QFETCH(double, nb);
        QFETCH(int, stock);
        QFETCH(double, prix);
        QFETCH(QByteArray, octets);
        QLocale::setDefault(locale);
        E::Achat a = DomaineX();
        a.date = date;
        a.type = type;
        a.nom = nom;
        a.nbAchat = nb;
        a.stock = stock;
        a.prix = prix;
        QString ligne;
        QCOMPARE(E::EcritLigne(a, &ligne), Defaut::Aucun);
        // Octets turns the written text into the file's bytes. Every expected row ends with CR CR
        // LF, so that line end is part of what Octets produces.
        QCOMPARE(E::Octets(ligne), octets);
    }

    void litLigneExemple_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("fr") << QLocale(QLocale::French);
        QTest::newRow("C") << QLocale::c();
    }
    void litLigneExemple()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        E::Achat a;
        // The bytes go through lu, so the line end is removed and the accented letter is decoded
        // before LitLigne sees the text.
        QCOMPARE(E::LitLigne(lu(cp1252(LigneX) + "\r\r\n"), &a), Defaut::Aucun);
        QCOMPARE(a.date, QString("05/03/2004"));
        QCOMPARE(a.millesime, 2001);
        // The reader keeps the type field as written; mapping it back to the program's own type
        // name is a separate step through TypeImporte.
        QCOMPARE(a.type, QString("Languedoc Rouge"));
        QCOMPARE(E::TypeImporte(a.type), QString("Languedoc"));
        QCOMPARE(a.appellation, QString("Corbières"));
        QCOMPARE(a.cru, QString());
        QCOMPARE(a.nom, QString("Domaine X"));
        QCOMPARE(a.nbAchat, 6.0);
        QCOMPARE(a.stock, 4);
        QCOMPARE(a.prix, 60.0);
        // Decimals kept whatever the locale; cents kept above 100 000 (a
        // 4-byte float would read 123456.78125).
        QCOMPARE(E::LitLigne("20040305/2001/X/Y///6/4/20576.13/123456.78/Euro", &a), Defaut::Aucun);
        QCOMPARE(a.prix, 123456.78);
    }

    void refusEcriture_data()
    {
        // clang-format off
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("cru");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("date");
        QTest::addColumn<Defaut>("defaut");
        const QString date = "05/03/2004";
        QTest::newRow("barre dans le nom") << "Corbières" << "" << "Clos 1/2" << date << Defaut::Barre;
        QTest::newRow("barre dans le cru") << "Corbières" << "1er/Grand" << "X" << date << Defaut::Barre;
        QTest::newRow("barre dans l'appellation") << "A/B" << "" << "X" << date << Defaut::Barre;
        QTest::newRow("fin de ligne dans le nom") << "Corbières" << "" << "X\nY" << date << Defaut::Caractere;
        QTest::newRow("tabulation dans le cru") << "Corbières" << "a\tb" << "X" << date << Defaut::Caractere;
        QTest::newRow("lettre hors de Windows-1252") << "Corbières" << "" << "Ǆ" << date << Defaut::Caractere;
        QTest::newRow("ligne trop longue") << "Corbières" << "" << QString(86, 'x') << date << Defaut::TropLongue;
        QTest::newRow("date d'une autre forme") << "Corbières" << "" << "X" << "5/3/2004" << Defaut::Date;
        // 147 characters exactly are written.
        QTest::newRow("147 caractères") << "Corbières" << "" << QString(85, 'x') << date << Defaut::Aucun;
        // clang-format on
    }
    void refusEcriture()
    {
        QFETCH(QString, appellation);
        QFETCH(QString, cru);
        QFETCH(QString, nom);
        QFETCH(QString, date);
        QFETCH(Defaut, defaut);
        E::Achat a = DomaineX();
        a.appellation = appellation;
        a.cru = cru;
        a.nom = nom;
        a.date = date;
        // Preset so the row can show that a refused write clears the output to an empty string
        // instead of leaving the old text.
        QString ligne = "avant";
        QCOMPARE(E::EcritLigne(a, &ligne), defaut);
        if (defaut == Defaut::Aucun) {
            // The only row that passes has an 85-character name, so the written line is exactly
            // LongueurMaxLigne long. The line check accepts it at that bound.
            QCOMPARE(ligne.size(), E::LongueurMaxLigne);
            QVERIFY(E::PremiereLigneBonne(ligne));
        } else {
            QCOMPARE(ligne, QString());
            QVERIFY(!E::Raison(defaut).isEmpty());
        }
    }

    void refusLecture_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<Defaut>("defaut");
        // Fields by index: 0 date, 1 vintage, 2 type, 3 appellation, 4 cru, 5 name, 6 bottles
        // bought, 7 stock, 8 unit price, 9 total price, 10 currency.
        const QString bon = "20040305/2001/Languedoc Rouge/Corbières//Domaine X/6/4/10.00/60.00/Euro";
        // Splits the good line on slashes and replaces a single field, so each row differs from
        // the good line in one place only.
        auto champ = [&](int i, const QString& v) {
            QStringList c = bon.split('/');
            c[i] = v;
            return c.join('/');
        };
        QTest::newRow("bonne") << bon << Defaut::Aucun;
        QTest::newRow("épuisée (stock 0)") << champ(7, "0") << Defaut::Aucun;
        // A trailing slash adds an empty twelfth field. That alone is refused, so the count of
        // fields must be exactly 11.
        QTest::newRow("douze champs") << bon + "/" << Defaut::TropDeChamps;
        QTest::newRow("treize champs") << bon + "/x/y" << Defaut::TropDeChamps;
        QTest::newRow("nombres entourés de blancs") << champ(1, " 2001 ") << Defaut::Aucun;
        QTest::newRow("prix sans décimales") << champ(9, "60") << Defaut::Aucun;
        QTest::newRow("vide") << "" << Defaut::Vide;
        QTest::newRow("blancs") << "  \t " << Defaut::Vide;
        QTest::newRow("neuf champs") << bon.section('/', 0, 8) << Defaut::TropCourte;
        QTest::newRow("dix champs") << bon.section('/', 0, 9) << Defaut::TropCourte;
        // The same 148-character length as in refusEcriture, reached through the name field.
        QTest::newRow("148 caractères") << champ(5, QString(86, 'x')) << Defaut::TropLongue;
        QTest::newRow("date de sept chiffres") << champ(0, "2004035") << Defaut::Date;
        QTest::newRow("date qui n'existe pas") << champ(0, "20040231") << Defaut::Date;
        QTest::newRow("date avec lettre") << champ(0, "2004030a") << Defaut::Date;
        // The day-first form of the date also has nine characters here, so a field of any length
        // other than eight digits fails as a date.
        QTest::newRow("date jj/mm") << champ(0, "05032004x") << Defaut::Date;
        QTest::newRow("millésime 0") << champ(1, "0") << Defaut::Millesime;
        QTest::newRow("millésime négatif") << champ(1, "-5") << Defaut::Millesime;
        QTest::newRow("millésime suivi de texte") << champ(1, "2001x") << Defaut::Millesime;
        QTest::newRow("millésime trop grand") << champ(1, "32768") << Defaut::Millesime;
        // An empty vintage is refused, while an empty date is accepted, as the "sans date" row
        // shows.
        QTest::newRow("millésime vide") << champ(1, "") << Defaut::Millesime;
        QTest::newRow("achat décimal") << champ(6, "6.5") << Defaut::NbAchat;
        QTest::newRow("achat vide") << champ(6, "") << Defaut::NbAchat;
        QTest::newRow("stock négatif") << champ(7, "-1") << Defaut::Stock;
        QTest::newRow("prix unitaire à virgule") << champ(8, "10,00") << Defaut::PrixUnitaire;
        QTest::newRow("prix total à virgule") << champ(9, "60,00") << Defaut::PrixTotal;
        QTest::newRow("prix total vide") << champ(9, "") << Defaut::PrixTotal;
        // Only plain decimal digits with an optional point are accepted. Exponent forms, "inf" and
        // signs are refused as a malformed price.
        QTest::newRow("prix en notation scientifique") << champ(9, "1e5") << Defaut::PrixTotal;
        QTest::newRow("prix infini") << champ(9, "inf") << Defaut::PrixTotal;
        QTest::newRow("prix négatif") << champ(9, "-60.00") << Defaut::PrixTotal;
        // A "/" inside the name shifts every later field.
        QTest::newRow("barre dans le nom") << champ(5, "Clos 1/2") << Defaut::TropDeChamps;
        // What the export writes for a purchase without a date.
        QTest::newRow("sans date") << champ(0, "") << Defaut::Aucun;
        // The characters the export refuses to write.
        QTest::newRow("NUL dans le nom") << champ(5, QString("Nul ") + QChar(0) + " char") << Defaut::Caractere;
        QTest::newRow("tabulation dans le cru") << champ(4, "a\tb") << Defaut::Caractere;
        QTest::newRow("0x01 dans l'appellation") << champ(3, "A\x01") << Defaut::Caractere;
        QTest::newRow("DEL dans le nom") << champ(5, "A\x7f") << Defaut::Caractere;
        QTest::newRow("contrôle C1") << champ(5, QString("A") + QChar(0x81)) << Defaut::Caractere;
        QTest::newRow("lettre hors de Windows-1252") << champ(5, "Ǆ") << Defaut::Caractere;
        // A tab next to a number is reported as a character fault, not a vintage fault, even
        // though plain spaces around numbers are accepted.
        QTest::newRow("tabulation autour d'un nombre") << champ(1, "\t2001") << Defaut::Caractere;
        // The cap of the purchase page.
        QTest::newRow("prix total au plafond") << champ(9, "999999999.99") << Defaut::Aucun;
        QTest::newRow("prix total au-delà") << champ(9, "1000000000.00") << Defaut::Montant;
        // Forty nines are well-formed digits, so the refusal is for the amount and not for the
        // text.
        QTest::newRow("prix total de quarante 9") << champ(9, QString(40, '9')) << Defaut::Montant;
        // A unit price with a third decimal above the cap is refused for its amount.
        QTest::newRow("prix unitaire au-delà") << champ(8, "999999999.991") << Defaut::Montant;
        // Stock and bottles bought are kept apart: neither bounds the other.
        QTest::newRow("stock au-delà des achats") << champ(7, "7") << Defaut::Aucun;
        QTest::newRow("stock sans achat") << champ(6, "0") << Defaut::Aucun;
        QTest::newRow("stock égal aux achats") << champ(7, "6") << Defaut::Aucun;
    }
    void refusLecture()
    {
        QFETCH(QString, ligne);
        QFETCH(Defaut, defaut);
        E::Achat a;
        // Preset so that on refusal the row can check the purchase was not partly filled.
        a.nom = "avant";
        QCOMPARE(E::LitLigne(ligne, &a), defaut);
        // The quick check of a single line and the full parse must agree on every row.
        QCOMPARE(E::PremiereLigneBonne(ligne), defaut == Defaut::Aucun);
        if (defaut != Defaut::Aucun)
            QCOMPARE(a.nom, QString("avant"));
    }

    void decoupeLigne_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("nbChamps");
        QTest::addColumn<QStringList>("sorties");
        QTest::newRow("treize champs") << "1/2/3/4/5/6/7/8/9/10/11/12/13" << 13
                                       << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
        QTest::newRow("neuf champs: prix total vide")
            << "1/2/3/4/5/6/7/8/9" << 9 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "", ""};
        QTest::newRow("champs vides à leur place")
            << "a//b/" << 4 << QStringList{"a", "", "b", "", "", "", "", "", "", "", "", ""};
        QTest::newRow("sans barre") << "tout" << 1 << QStringList{"tout", "", "", "", "", "", "", "", "", "", "", ""};
        QTest::newRow("ligne vide") << "" << 1 << QStringList(12, QString());
    }
    void decoupeLigne()
    {
        QFETCH(QString, ligne);
        QFETCH(int, nbChamps);
        QFETCH(QStringList, sorties);
        std::array<QString, E::NbSorties> s;
        // Every slot starts as "reste", so the expected empty strings prove DecoupeLigne
        // overwrites the slots it has no field for.
        s.fill("reste");
        // The returned count is the number of fields in the whole line. A 13-field line returns 13
        // while only the first NbSorties slots are stored, which lets a caller tell too many
        // fields from a full line.
        QCOMPARE(E::DecoupeLigne(ligne, s), nbChamps);
        QCOMPARE(QStringList(s.begin(), s.end()), sorties);
    }

    void finsDeLigne_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QStringList>("lignes");
        const QStringList deux{"a/b", "cé"};
        QTest::newRow("LF") << QByteArray("a/b\nc\xe9\n") << deux;
        QTest::newRow("CR LF") << QByteArray("a/b\r\nc\xe9\r\n") << deux;
        QTest::newRow("CR CR LF") << QByteArray("a/b\r\r\nc\xe9\r\r\n") << deux;
        QTest::newRow("dernière sans fin") << QByteArray("a/b\r\r\nc\xe9") << deux;
        QTest::newRow("mêlées") << QByteArray("a/b\nc\xe9\r\r\n") << deux;
        QTest::newRow("ligne vide gardée") << QByteArray("a/b\r\n\r\nc\xe9") << QStringList{"a/b", "", "cé"};
        // Only LF ends a line. A CR in the middle is kept as part of the text, and only CRs just
        // before an LF are removed.
        QTest::newRow("CR seul dans la ligne") << QByteArray("a\rb\n") << QStringList{"a\rb"};
        // An empty file gives no lines at all, not a single empty line.
        QTest::newRow("fichier vide") << QByteArray() << QStringList();
        QTest::newRow("Windows-1252") << QByteArray("\x80 \x9c \xe2\n") << QStringList{"€ œ â"};
        // The code the bytes show, decided over the whole file.
        QTest::newRow("UTF-8") << QString("Château\r\nœ €\n").toUtf8() << QStringList{"Château", "œ €"};
        QTest::newRow("UTF-8 avec sa marque") << QByteArray("\xEF\xBB\xBF" "a/b\r\nc\xC3\xA9") << deux;
        // A file holding only the byte-order mark is treated as empty.
        QTest::newRow("marque seule") << QByteArray("\xEF\xBB\xBF") << QStringList();
        // One valid sequence makes the file UTF-8: what is not UTF-8 in it
        // is no character (its line refused, see codeDesLignes).
        QTest::newRow("UTF-8 puis Windows-1252") << QByteArray("\xC3\xA9\n\xE9\n") << QStringList{"é", "\uFFFD"};
        QTest::newRow("UTF-8 coupé par la fin") << QByteArray("\xC3\xA9\n\xC3") << QStringList{"é", "\uFFFD"};
        // clang-format on
    }
    void finsDeLigne()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QStringList, lignes);
        QCOMPARE(E::Lignes(octets), lignes);
    }

    // The code of a file and what each line of it is worth: one valid UTF-8
    // sequence beyond ASCII makes the file UTF-8, whatever else it holds; a
    // line that is not UTF-8 there is refused alone. Without any, the file is
    // Windows-1252.
    void codeDesLignes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<Codage::Code>("code");
        QTest::addColumn<QList<Defaut>>("defauts");
        const QByteArray lumiere = QString("20040305/2001/Languedoc Rouge/Corbières//Château Lumière/6/4/10.00/60.00/"
                                           "Euro\r\r\n")
                                       .toUtf8();
        const QList<Defaut> deuxiemeRefusee{Defaut::Aucun, Defaut::Utf8};
        QTest::newRow("UTF-8, puis C0 AF") << lumiere + "\xC0\xAF\r\r\n" << Codage::Code::Utf8 << deuxiemeRefusee;
        // The same verdict whichever line comes first: the encoding is decided over the whole file
        // before any line is judged.
        QTest::newRow("C0 AF, puis UTF-8")
            << "\xC0\xAF\r\r\n" + lumiere << Codage::Code::Utf8 << QList<Defaut>{Defaut::Utf8, Defaut::Aucun};
        QTest::newRow("UTF-8, puis un é de Windows-1252") << lumiere + "Ch\xE2teau\n"
                                                          << Codage::Code::Utf8 << deuxiemeRefusee;
        QTest::newRow("UTF-8, puis une séquence coupée")
            << lumiere + "a\xE2\x82" << Codage::Code::Utf8 << deuxiemeRefusee;
        // No UTF-8 in these: forms RFC 3629 refuses (overlong, surrogate,
        // beyond U+10FFFF) are Windows-1252 letters and signs.
        QTest::newRow("Windows-1252") << QByteArray("Ch\xE2teau\n\x80\n") << Codage::Code::Windows1252
                                      << QList<Defaut>{Defaut::Aucun, Defaut::Aucun};
        QTest::newRow("forme trop longue")
            << QByteArray("\xC0\xAF\n") << Codage::Code::Windows1252 << QList<Defaut>{Defaut::Aucun};
        QTest::newRow("demi-paire de substitution")
            << QByteArray("\xED\xA0\x80\n") << Codage::Code::Windows1252 << QList<Defaut>{Defaut::Aucun};
        QTest::newRow("au-delà de U+10FFFF")
            << QByteArray("\xF4\xA0\x80\x80\n") << Codage::Code::Windows1252 << QList<Defaut>{Defaut::Aucun};
        // In a Windows-1252 file, a byte with no character in that code page fails only its own
        // line, with Codage; the ASCII line before it passes.
        QTest::newRow("octet indéfini") << QByteArray("a\n\x81\n") << Codage::Code::Windows1252
                                        << QList<Defaut>{Defaut::Aucun, Defaut::Codage};
        // The reader's pieces end within the sequence: 64 KiB of ASCII, then
        // "é" across the end of the first piece.
        QTest::newRow("séquence à cheval sur deux morceaux") << QByteArray(65535, 'a')
                + "\xC3\xA9\n\xC0\n" << Codage::Code::Utf8 << QList<Defaut>{Defaut::TropLongue, Defaut::Utf8};
        // A four-byte sequence counts as valid UTF-8 and decodes into a line that is accepted.
        QTest::newRow("quatre octets") << QByteArray("\xF0\x9F\x8D\xB7\n") << Codage::Code::Utf8
                                       << QList<Defaut>{Defaut::Aucun};
    }
    void codeDesLignes()
    {
        QFETCH(QByteArray, octets);
        QFETCH(Codage::Code, code);
        QFETCH(QList<Defaut>, defauts);
        QBuffer source(&octets);
        QVERIFY(source.open(QIODevice::ReadOnly));
        E::Lecteur lecteur(&source);
        // The order of calls the reader needs: Prepare reads the source and decides the encoding,
        // Code reports it, Debut starts the pass over lines, and Suivante returns lines until it
        // gives false.
        QVERIFY(lecteur.Prepare());
        QCOMPARE(lecteur.Code(), code);
        QVERIFY(lecteur.Debut());
        QList<Defaut> lus;
        E::LigneLue l;
        while (lecteur.Suivante(&l))
            lus << l.defaut;
        QCOMPARE(lus, defauts);
        // The same code when the bytes come one at a time.
        Codage::Detection d;
        // Feeding one byte per call makes every multi-byte sequence span calls, so Detection must
        // carry its state from one call to the next to reach the same result.
        for (const char c : octets)
            d.Ajoute(QByteArrayView(&c, 1));
        QCOMPARE(d.Resultat(), code);
    }

    void types_data()
    {
        // clang-format off
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("exporte");
        // Bare "Bordeaux" is imported with " Rouge" added but exported bare. For Languedoc and
        // Roussillon it goes the other way: imported bare and exported with " Rouge".
        QTest::newRow("Bordeaux") << "Bordeaux" << "Bordeaux Rouge" << "Bordeaux";
        QTest::newRow("Bordeaux Rouge") << "Bordeaux Rouge" << "Bordeaux Rouge" << "Bordeaux Rouge";
        QTest::newRow("Languedoc Rouge") << "Languedoc Rouge" << "Languedoc" << "Languedoc Rouge";
        QTest::newRow("Languedoc") << "Languedoc" << "Languedoc" << "Languedoc Rouge";
        QTest::newRow("Roussillon") << "Roussillon" << "Roussillon" << "Roussillon Rouge";
        QTest::newRow("Roussillon Rouge") << "Roussillon Rouge" << "Roussillon" << "Roussillon Rouge";
        QTest::newRow("Alsace Blanc") << "Alsace Blanc" << "Alsace" << "Alsace Blanc";
        QTest::newRow("Cahors") << "Cahors" << "Cahors" << "Cahors Rouge";
        // The tables compare exactly.
        QTest::newRow("casse différente") << "languedoc" << "languedoc" << "languedoc";
        QTest::newRow("autre type") << "Jura" << "Jura" << "Jura";
        // clang-format on
    }
    void types()
    {
        QFETCH(QString, champ);
        QFETCH(QString, importe);
        QFETCH(QString, exporte);
        QCOMPARE(E::TypeImporte(champ), importe);
        QCOMPARE(E::TypeExporte(champ), exporte);
    }

    // The reader keeps at most a little more than the longest line: a line
    // of a megabyte is refused as too long without being held.
    void ligneGeante()
    {
        // 1 << 20 = 1,048,576 bytes of 'x' on one line, followed by the sample line and a final
        // unterminated line holding one byte outside Windows-1252. With no UTF-8 in the data, the
        // file is detected as Windows-1252.
        const QByteArray octets = QByteArray(1 << 20, 'x') + "\r\n" + QByteArray(LigneX) + "\r\r\n\x81";
        QBuffer source;
        source.setData(octets);
        QVERIFY(source.open(QIODevice::ReadOnly));
        E::Lecteur lecteur(&source);
        QVERIFY(lecteur.Prepare());
        QCOMPARE(lecteur.Code(), Codage::Code::Windows1252);
        QVERIFY(lecteur.Debut());
        E::LigneLue l;
        QVERIFY(lecteur.Suivante(&l));
        QCOMPARE(l.numero, 1);
        QCOMPARE(l.defaut, Defaut::TropLongue);
        // The too-long line is reported with its number and fault but an empty text, so its
        // megabyte is never held in memory.
        QVERIFY(l.texte.isEmpty());
        QVERIFY(lecteur.Suivante(&l));
        E::Achat a;
        // LitLigne also takes a LigneLue directly and accepts the line after the giant one, so an
        // oversized line does not upset the lines that follow it.
        QCOMPARE(E::LitLigne(l, &a), Defaut::Aucun);
        QCOMPARE(a.appellation, QString("Corbières"));
        // A byte of no character in Windows-1252.
        QVERIFY(lecteur.Suivante(&l));
        QCOMPARE(l.numero, 3);
        // The byte is passed through by Suivante and refused later by LitLigne with Codage.
        QCOMPARE(E::LitLigne(l, &a), Defaut::Codage);
        QVERIFY(!lecteur.Suivante(&l));
        QVERIFY(!lecteur.Erreur());
        // After a full read, the fingerprint taken while reading must equal the one taken during
        // Prepare, which means both passes saw the same bytes.
        QCOMPARE(lecteur.EmpreinteLue(), lecteur.EmpreintePreparee());
    }

    // What the reader refuses is never written: every bound of a line read
    // holds for a line written.
    void bornesEcriture_data()
    {
        QTest::addColumn<int>("millesime");
        QTest::addColumn<double>("nb");
        QTest::addColumn<int>("stock");
        QTest::addColumn<double>("prix");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<Defaut>("defaut");
        QTest::newRow("au plafond") << 2001 << 1.0 << 1 << 999999999.99 << "X" << Defaut::Aucun;
        // 1e10 is past the 999999999.99 cap the reader allows, so the writer refuses it with the
        // same Montant fault.
        QTest::newRow("au-delà du plafond") << 2001 << 6.0 << 4 << 1e10 << "X" << Defaut::Montant;
        QTest::newRow("stock au-delà des achats") << 2001 << 6.0 << 7 << 60.0 << "X" << Defaut::Aucun;
        QTest::newRow("millésime 0") << 0 << 6.0 << 4 << 60.0 << "X" << Defaut::Millesime;
        QTest::newRow("DEL") << 2001 << 6.0 << 4 << 60.0 << "A\x7f" << Defaut::Caractere;
        QTest::newRow("contrôle C1") << 2001 << 6.0 << 4 << 60.0 << QString("A") + QChar(0x81) << Defaut::Caractere;
    }
    void bornesEcriture()
    {
        QFETCH(int, millesime);
        QFETCH(double, nb);
        QFETCH(int, stock);
        QFETCH(double, prix);
        QFETCH(QString, nom);
        QFETCH(Defaut, defaut);
        E::Achat a = DomaineX();
        a.millesime = millesime;
        a.nbAchat = nb;
        a.stock = stock;
        a.prix = prix;
        a.nom = nom;
        QString ligne;
        QCOMPARE(E::EcritLigne(a, &ligne), defaut);
        QCOMPARE(ligne.isEmpty(), defaut != Defaut::Aucun);
    }

    // The writer refuses exactly what the reader would refuse of the line
    // the format gives a purchase (its numbers as C writes them), for the
    // same reason, and writes that line byte for byte otherwise: values at
    // and past every bound, odd dates, texts of every kind, in many
    // combinations.
    void ecritureCommeLeLecteur()
    {
        // NaN and the infinities are placed among the counts and prices, so non-finite values also
        // go through both the writer and the reader.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        const QStringList dates{"", "05/03/2004", "29/02/2000", "29/02/2001", "31/12/9999", "01/01/0001",
                                "01/01/0000", "5/3/2004", "05.03.2004", "12345678", "2004", "1", "ab/cd/efgh",
                                "05/03/2004 ", "05é03/2004", "é5/03/2004", "05/03/２００４"};
        const QStringList textes{"", "Domaine X", "Château d'Œil €", "Clos 1/2", "tab\there", "Ǆ", "😀",
                                 QString("A") + QChar(0x81), QString(60, 'x'), QString(130, 'y'), "Languedoc",
                                 "Cahors", "Bordeaux Rouge", QString("nul") + QChar(0)};
        const QList<int> entiers{0, 1, 4, 2001, 32767, 32768, -1, -5, 100000};
        const QList<double> achetes{0, 1, 6, 6.9, 0.5, -0.5, -1, 8, 3, 32767, 32767.9, 32768, 1e10, 1e16, 1e300,
                                    nan, inf, -inf};
        const QList<double> prix{0, 1, 60, 54.3, 0.125, 2.675, 1.005, 0.004, -0.004, -0.005, -1, 123456.78,
                                 999999999.99, 999999999.994, 999999999.995, 1e10, 1e15, 1e16, 1e300, nan, inf};
        // clang-format on
        const QLocale c = QLocale::c();
        // Prints two decimals the C way, turning any magnitude below 0.005 into 0.0 so that, for
        // example, -0.004 is written "0.00" instead of a negative zero.
        const auto deux = [&](double v) { return c.toString(std::abs(v) < 0.005 ? 0.0 : v, 'f', 2); };
        // A fixed seed draws the same 8000 purchases on every run, so the index in a failure
        // message identifies the same case each time.
        QRandomGenerator alea(20250611);
        const auto un = [&](const auto& liste) { return liste.at(alea.bounded(int(liste.size()))); };
        int ecrites = 0;
        QSet<int> vus;
        for (int i = 0; i < 8000; ++i) {
            E::Achat a;
            // Each field odd in about one purchase of three.
            const auto impair = [&] { return alea.bounded(3) == 0; };
            a.date = impair() ? un(dates) : "05/03/2004";
            a.millesime = impair() ? un(entiers) : 2001;
            a.type = impair() ? un(textes) : "Languedoc";
            a.appellation = impair() ? un(textes) : "Corbières";
            a.cru = impair() ? un(textes) : "";
            a.nom = impair() ? un(textes) : "Domaine X";
            a.nbAchat = impair() ? un(achetes) : 6;
            a.stock = impair() ? un(entiers) : 4;
            // An odd price is sometimes multiplied by an odd bottle count as well, which reaches
            // totals such as 1e300 times a count, or NaN.
            a.prix = impair() ? un(prix) * (impair() ? un(achetes) : 1) : 60;
            // The line of the format, and what the reader makes of it.
            const QString d = a.date;
            // Rebuilds the format's date from the day-first form: "05/03/2004" becomes "20040305",
            // while "5/3/2004" becomes "2004/25/", which then fails the eight-digit test below.
            const QString date = d.isEmpty() ? QString() : d.right(4) + d.mid(3, 2) + d.left(2);
            // Mirrors the writer: no division when no bottles were bought.
            const double unitaire = a.nbAchat == 0 ? 0 : a.prix / a.nbAchat;
            const QString type = E::TypeExporte(a.type);
            // Numbers are built with the C locale. The bottle count is truncated with no decimals,
            // so 6.9 gives "6", and the unit price is the total divided by the untruncated count.
            const QString ligne = date + '/' + c.toString(a.millesime) + '/' + type + '/' + a.appellation + '/' + a.cru
                + '/' + a.nom + '/' + c.toString(std::trunc(a.nbAchat), 'f', 0) + '/' + c.toString(a.stock) + '/'
                + deux(unitaire) + '/' + deux(a.prix) + "/Euro";
            Defaut attendu = Defaut::Aucun;
            // The four texts are checked in line order. The first one at fault decides the
            // expected fault, and within one text a slash counts as Barre before any character
            // outside Windows-1252.
            for (const QString& t : {type, a.appellation, a.cru, a.nom})
                if (attendu == Defaut::Aucun && (t.contains('/') || !Codage::Tout1252(t)))
                    attendu = t.contains('/') ? Defaut::Barre : Defaut::Caractere;
            E::Achat relu;
            // With clean texts, a date that is neither empty nor eight digits is expected to fail
            // as Date; otherwise the expected verdict is whatever LitLigne says of the built line.
            if (attendu == Defaut::Aucun)
                attendu = !date.isEmpty() && !QRegularExpression("^[0-9]{8}$").match(date).hasMatch()
                    ? Defaut::Date
                    : E::LitLigne(ligne, &relu);
            // Ecrit takes its texts as UTF-8 bytes, so each text is converted before the call
            // while the numbers go in unchanged.
            const QByteArray utf8[] = {a.date.toUtf8(), a.type.toUtf8(), a.appellation.toUtf8(), a.cru.toUtf8(),
                                       a.nom.toUtf8()};
            // The existing content shows that Ecrit only appends. On refusal the file must stay
            // exactly as it was, and on success the appended bytes must equal Octets of the built
            // line.
            QByteArray fichier = "avant\r\r\n";
            const Defaut defaut = E::Ecrit(
                {utf8[0], a.millesime, utf8[1], utf8[2], utf8[3], utf8[4], a.nbAchat, a.stock, a.prix}, &fichier);
            const QString cas = QStringLiteral("%1: %2 -> %3").arg(i).arg(ligne, E::Raison(attendu));
            QVERIFY2(defaut == attendu, qPrintable(cas + " / " + E::Raison(defaut)));
            QCOMPARE(fichier, QByteArray("avant\r\r\n") + (defaut == Defaut::Aucun ? E::Octets(ligne) : QByteArray()));
            QString texte = "avant";
            // The text writer must give the same verdict as the byte writer, and the same line
            // when it writes.
            QCOMPARE(E::EcritLigne(a, &texte), attendu);
            QCOMPARE(texte, defaut == Defaut::Aucun ? ligne : QString());
            ecrites += defaut == Defaut::Aucun;
            vus.insert(int(defaut));
        }
        // Both roads were taken often, every refusal of a writer among them.
        QVERIFY2(ecrites > 400 && ecrites < 7600, qPrintable(QString::number(ecrites)));
        // Each of the ten writer refusals listed must come up at least once among the 8000 draws.
        for (Defaut d : {Defaut::Barre, Defaut::Caractere, Defaut::TropLongue, Defaut::Date, Defaut::Millesime,
                         Defaut::NbAchat, Defaut::Stock, Defaut::PrixUnitaire, Defaut::PrixTotal, Defaut::Montant})
            QVERIFY2(vus.contains(int(d)), qPrintable(E::Raison(d)));
    }

    // The inputs the fuzz target found, replayed through the reader.
    void corpus()
    {
        // The corpus is found from the TONNELIX_SOURCE_DIR environment variable, so that variable
        // must point at the source tree when the test runs.
        const QDir dossier(qEnvironmentVariable("TONNELIX_SOURCE_DIR") + "/tests/fuzz/corpus");
        const QStringList fichiers = dossier.entryList(QDir::Files);
        // Requiring at least 20 files stops an empty or wrong directory from passing without
        // replaying anything.
        QVERIFY2(fichiers.size() >= 20, qPrintable(dossier.path()));
        for (const QString& nom : fichiers) {
            QFile f(dossier.filePath(nom));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Essaie runs the whole file through the reader and returns false when that run fails;
            // the file name is printed to show which input failed.
            QVERIFY2(EssaiLecteur::Essaie(f.readAll()), qPrintable(nom));
        }
    }
};

TONNELIX_TEST(TestFichierEchange)
#include "tst_fichierechange.moc"
