// The reader of the companion programs' data files: which bytes are text
// (UTF-8 or Windows-1252), where lines end, and which lines have the exact
// fields and quotes of their file.
#include "commun/testmain.h"
#include "upgrade/lecturecsv.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>

using Csv::Forme;
using Csv::Lecture;

// Registers Forme with the meta-type system, so that champs_data can hold it in a QTest column and
// champs can QFETCH it back.
Q_DECLARE_METATYPE(Csv::Forme)

namespace {
// A Forme gives three things: the number of fields, whether each field must sit between quotes,
// and what may follow the last field. With Rien a final ";" counts as one more field, so "a";"b";
// has 3.
const Forme DeuxEntreGuillemets{2, true, Forme::Rien};                // PAYS.csv, DOMAINES.csv
// With PointVirgule the line must end with ";". So "Agneau"; is one field, and "Agneau" without
// the ";" is refused.
const Forme PlatSuiviDUnPointVirgule{1, true, Forme::PointVirgule};   // PLATS.csv
// With PointVirguleLibre one final ";" may follow the twelfth field, or it may open an empty
// twelfth after the eleventh. Twelve fields followed by ";;" still count as 13.
const Forme DouzeSansGuillemets{12, false, Forme::PointVirguleLibre}; // TYPEVIN.csv
} // namespace

// Checks three readers against tables of cases: LitOctets turns bytes into lines, LitFichier
// decides from a path whether to read at all, and Champs checks one line against a Forme.
class TestLectureCsv : public QObject {
    Q_OBJECT
private slots:
    // sansConvertisseur sets a name that no codec has. Resetting it here with an empty value keeps
    // that name from reaching the rows that follow.
    void cleanup() { Csv::FixeCodage8Bits({}); }

    // A file's bytes: its lines, or the line refused and why.
    void octets_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("octets");
        // The lines with their line ends removed. They are compared only when the file is read.
        QTest::addColumn<QStringList>("lignes");
        // Whether the reader took the file as UTF-8. A byte-order mark alone is enough, and so is
        // one valid multi-byte sequence.
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("ligneRefusee"); // 0: read
        // A part of the refusal text that must be found in it, not the whole text.
        QTest::addColumn<QString>("raison");

        // No bytes give no lines at all, not one empty line, and they do not count as UTF-8.
        QTest::newRow("vide") << QByteArray() << QStringList() << false << 0 << "";
        // A final line end closes the last line without opening another: "a\nb\n" gives 2 lines.
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"} << false << 0 << "";
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << false << 0 << "";
        // A lone CR ends a line as well, and a last line with no end is still kept.
        QTest::newRow("CR seul") << QByteArray("a\rb\rc") << QStringList{"a", "b", "c"} << false << 0 << "";
        QTest::newRow("fins mêlées, dernière sans fin")
            << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"} << false << 0 << "";
        // LF then CR is two line ends: an empty line between.
        QTest::newRow("LF CR") << QByteArray("a\n\rb\n") << QStringList{"a", "", "b"} << false << 0 << "";
        // Bytes that form no UTF-8 sequence are read as Windows-1252. The expected line shows what
        // 0xD4 and 0x9C become.
        QTest::newRow("Windows-1252") << QByteArray("C\xD4TE;\x9C" "uf\n") << QStringList{"CÔTE;œuf"} << false << 0
                                      << "";
        QTest::newRow("UTF-8 sans marque") << QString("CÔTE D'IVOIRE\nœuf\n").toUtf8()
                                           << QStringList{"CÔTE D'IVOIRE", "œuf"} << true << 0 << "";
        // The mark is dropped from the first line, and it makes the file UTF-8.
        QTest::newRow("UTF-8 avec marque") << QByteArray("\xEF\xBB\xBF" "FRANCE\n") << QStringList{"FRANCE"} << true
                                           << 0 << "";
        // A mark with nothing after it reads as zero lines and still counts as UTF-8.
        QTest::newRow("marque seule") << QByteArray("\xEF\xBB\xBF") << QStringList() << true << 0 << "";
        // One valid UTF-8 sequence makes the file UTF-8: a line that is not
        // UTF-8 is refused, the others read as UTF-8 (a lone 0xC3 here).
        const QString pasUtf8 = "n'est pas de l'UTF-8, alors que le fichier est en UTF-8 (il contient des caractères "
                                "UTF-8).";
        // Line numbers start at 1. The refusal names, in hex, the first byte of the sequence that
        // breaks.
        QTest::newRow("presque UTF-8") << QByteArray("\xC3\xA9t\xC3\n") << QStringList() << true << 1
                                       << "la suite d'octets qui commence par 0xC3 " + pasUtf8;
        // The same, cut by the end of the file.
        QTest::newRow("presque UTF-8, sans fin de ligne")
            << QByteArray("\xC3\xA9t\xC3") << QStringList() << true << 1 << "0xC3 " + pasUtf8;
        QTest::newRow("UTF-8, puis C0 AF") << QString("\"CÔTE D'IVOIRE\";\"CI\"\n").toUtf8() + "\"\xC0\xAF\";\"XX\"\n"
                                           << QStringList() << true << 2 << "0xC0 " + pasUtf8;
        QTest::newRow("C0 AF, puis UTF-8")
            << "\xC0\xAF\n" + QString("CÔTE\n").toUtf8() << QStringList() << true << 1 << "0xC0 " + pasUtf8;
        // No valid sequence beyond ASCII (C0 AF is an overlong form):
        // Windows-1252.
        QTest::newRow("rien que de l'UTF-8 invalide")
            << QByteArray("\xC0\xAF\n\xE9t\xE9\n") << QStringList{"À¯", "été"} << false << 0 << "";
        for (const char o : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
            // The cast to unsigned char keeps a byte such as 0x81 from printing as a negative
            // number. toUpper matches the "0x8D" form used in the reason.
            const QString hexa = QString::number(static_cast<unsigned char>(o), 16).toUpper();
            // The row name carries the hex value, so each of the five rows gets its own tag.
            QTest::newRow(qPrintable("octet non défini 0x" + hexa)) << QByteArray("\xE9t\xE9\nab") + o
                    + "c\n" << QStringList() << false << 2 << "l'octet 0x" + hexa;
        }
        QTest::newRow("marque UTF-8, puis du Windows-1252")
            << QByteArray("\xEF\xBB\xBF" "a\nb\nC\xD4TE\n") << QStringList() << true << 3
            << "la suite d'octets qui commence par 0xD4 n'est pas de l'UTF-8, alors que le fichier est en UTF-8 (il "
               "commence par la marque UTF-8).";
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "a\0\n\0", 6) << QStringList() << false << 1 << "UTF-16";
        // The length is given because the literal holds a zero byte. A NUL character refuses its
        // line and is named by its code point.
        QTest::newRow("caractère nul") << QByteArray("a\nb\0c\n", 6) << QStringList() << false << 2 << "U+0000";
        // A tab is a control character: it refuses the line, named U+0009.
        QTest::newRow("tabulation") << QByteArray("a\tb\n") << QStringList() << false << 1 << "U+0009";
        QTest::newRow("contrôle C1 en UTF-8")
            << QByteArray("\xC3\xA9\n\xC2\x85\n") << QStringList() << true << 2 << "U+0085";
        // clang-format on
    }
    // A read file is compared in full: its lines and its encoding. A refused one is checked only
    // by its state, the line number and a part of its reason.
    void octets()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QStringList, lignes);
        QFETCH(bool, utf8);
        QFETCH(int, ligneRefusee);
        QFETCH(QString, raison);

        const Lecture l = Csv::LitOctets(octets);
        if (ligneRefusee == 0) {
            QCOMPARE(l.etat, Lecture::Lue);
            QCOMPARE(l.lignes, lignes);
            QCOMPARE(l.utf8, utf8);
        } else {
            QCOMPARE(l.etat, Lecture::Refusee);
            QCOMPARE(l.ligne, ligneRefusee);
            QVERIFY2(l.raison.contains(raison), qPrintable(l.raison));
        }
    }

    // Checks that a missing Windows-1252 converter stops only the files that need it.
    void sansConvertisseur_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("etat");
        // Only a file that needs Windows-1252 needs its converter.
        QTest::newRow("Windows-1252") << QByteArray("C\xD4TE\n") << int(Lecture::Convertisseur);
        // Pure ASCII needs no converter, so it is read even without one.
        QTest::newRow("ASCII") << QByteArray("COTE\n") << int(Lecture::Lue);
        QTest::newRow("UTF-8") << QString("CÔTE\n").toUtf8() << int(Lecture::Lue);
    }
    void sansConvertisseur()
    {
        QFETCH(QByteArray, octets);
        QFETCH(int, etat);
        // A name that no codec has leaves the Windows-1252 converter impossible to create for the
        // rest of this test.
        Csv::FixeCodage8Bits("pas-un-jeu-de-caracteres");
        const Lecture l = Csv::LitOctets(octets);
        QCOMPARE(int(l.etat), etat);
        // For a file that was read, one line shows the text was decoded without the converter.
        QVERIFY(etat != Lecture::Lue || l.lignes.size() == 1);
    }

    // Only a regular file of a bounded size is read: a named pipe, a device
    // or a huge file is refused at once, without a byte read (a pipe would
    // block the reader, /dev/zero never ends).
    void fichiers_data()
    {
        QTest::addColumn<QString>("nom"); // in the test's folder, or a path
        QTest::addColumn<int>("etat");
        // A missing path and a folder both end as Illisible, which is a state apart from
        // PasOrdinaire.
        QTest::newRow("absent") << "absent.csv" << int(Lecture::Illisible);
        QTest::newRow("dossier") << "dossier" << int(Lecture::Illisible);
        QTest::newRow("tube nommé") << "tube" << int(Lecture::PasOrdinaire);
        // The link is followed: a link to a pipe is judged by the pipe it points to.
        QTest::newRow("lien vers un tube") << "lien-tube" << int(Lecture::PasOrdinaire);
        QTest::newRow("/dev/zero") << "/dev/zero" << int(Lecture::PasOrdinaire);
        QTest::newRow("lien vers /dev/zero") << "lien-zero" << int(Lecture::PasOrdinaire);
        // One byte over TailleMax is already too large.
        QTest::newRow("trop gros") << "gros.csv" << int(Lecture::TropGros);
        QTest::newRow("énorme") << "enorme.csv" << int(Lecture::TropGros);
        // At the limit the file is read whole: its line 2 is its zeros.
        QTest::newRow("à la limite") << "limite.csv" << int(Lecture::Refusee);
    }
    void fichiers()
    {
        QFETCH(QString, nom);
        QFETCH(int, etat);
        // The pipe, the links, the folder and the large files are all made in a fresh folder for
        // every row.
        QTemporaryDir d;
        const QString tube = d.filePath("tube");
        // mkfifo returns 0 on success; mode 0600 lets only the owner open the pipe.
        QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
        QVERIFY(QFile::link(tube, d.filePath("lien-tube")));
        QVERIFY(QFile::link("/dev/zero", d.filePath("lien-zero")));
        QVERIFY(QDir(d.path()).mkdir("dossier"));
        // Sparse files, made at once.
        const QList<QPair<QString, qint64>> tailles{
            {"gros.csv", Csv::TailleMax + 1}, {"enorme.csv", qint64(4) << 30}, {"limite.csv", Csv::TailleMax}};
        // Each file starts with one good line. resize then extends it with zeros without writing
        // them, so even 4 GiB takes no time.
        for (const auto& [fichier, taille] : tailles) {
            QFile f(d.filePath(fichier));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("\"FRANCE\";\"FR\"\n") > 0 && f.resize(taille));
        }
        // Absolute names such as /dev/zero are used as they are; every other name is looked up in
        // the test's folder.
        const QString chemin = nom.startsWith('/') ? nom : d.filePath(nom);
        QElapsedTimer chrono;
        chrono.start();
        const Lecture l = Csv::LitFichier(chemin);
        QCOMPARE(int(l.etat), etat);
        // A refusal must come in under a second. Opening the pipe would block with no writer, and
        // /dev/zero never ends.
        if (etat == Lecture::PasOrdinaire || etat == Lecture::TropGros)
            QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
        // The refusal reports the file's real size, so that a message can give it.
        if (etat == Lecture::TropGros)
            QCOMPARE(l.taille, QFileInfo(chemin).size());
        if (etat == Lecture::Refusee) {
            QCOMPARE(l.ligne, 2);
            QVERIFY2(l.raison.contains("U+0000"), qPrintable(l.raison));
        }
    }

    // A line and its file's form: its fields, or why it is refused.
    void champs_data()
    {
        // clang-format off
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<Forme>("forme");
        QTest::addColumn<QStringList>("attendus"); // empty: refused
        // A part of the refusal text that must be found; empty when the line is accepted.
        QTest::addColumn<QString>("raison");

        // Local copies keep the rows below short.
        const Forme deux = DeuxEntreGuillemets, plat = PlatSuiviDUnPointVirgule, douze = DouzeSansGuillemets;
        const QStringList rien;
        // The quotes are removed from the fields that are returned.
        QTest::newRow("deux champs") << "\"FRANCE\";\"FR\"" << deux << QStringList{"FRANCE", "FR"} << "";
        // Spaces and lower case between the quotes are kept exactly as written.
        QTest::newRow("espaces entre les guillemets")
            << "\" Pays-Bas \";\"nl\"" << deux << QStringList{" Pays-Bas ", "nl"} << "";
        // A ";" between quotes belongs to the field and does not split it.
        QTest::newRow("point-virgule entre guillemets") << "\"a;b\";\"c\"" << deux << QStringList{"a;b", "c"} << "";
        QTest::newRow("trois champs") << "\"a\";\"b\";\"c\"" << deux << rien << "2 champs séparés par « ; », elle en a 3";
        QTest::newRow("un champ") << "\"Château Margaux\"" << deux << rien << "elle en a 1";
        // With Rien, a trailing ";" opens a third field, so the count is 3.
        QTest::newRow("point-virgule final en trop") << "\"a\";\"b\";" << deux << rien << "elle en a 3";
        QTest::newRow("vide") << "" << deux << rien << "la ligne est vide";
        // Fields are numbered from 1 in the reasons.
        QTest::newRow("sans guillemets") << "FRANCE;FR" << deux << rien << "le champ 1 doit être entre guillemets";
        QTest::newRow("second sans guillemets")
            << "\"FRANCE\";FR" << deux << rien << "le champ 2 doit être entre guillemets";
        // Even a space between the closing quote and the ";" counts as text after the field.
        QTest::newRow("espace après le guillemet")
            << "\"a\" ;\"b\"" << deux << rien << "du texte suit le guillemet qui ferme le champ 1";
        QTest::newRow("texte après le guillemet")
            << "\"a\"x;\"b\"" << deux << rien << "du texte suit le guillemet qui ferme le champ 1";
        // A doubled quote does not escape a quote: the field is refused.
        QTest::newRow("guillemet doublé") << "\"a\"\"b\";\"c\"" << deux << rien << "le champ 1 contient un guillemet";
        QTest::newRow("guillemet au milieu") << "\"a\";b\"c\"" << deux << rien << "le champ 2 contient un guillemet";
        QTest::newRow("guillemet pas fermé")
            << "\"a\";\"b" << deux << rien << "le guillemet qui ouvre le champ 2 n'est pas fermé";
        // An empty field between quotes is refused in this form, while the unquoted form below
        // keeps empty fields.
        QTest::newRow("champ vide") << "\"\";\"FR\"" << deux << rien << "le champ 1 est vide";

        QTest::newRow("plat") << "\"Agneau\";" << plat << QStringList{"Agneau"} << "";
        QTest::newRow("plat sans point-virgule") << "\"Agneau\"" << plat << rien << "finir par « ; »";
        QTest::newRow("plat et autre champ") << "\"Agneau\";\"Canard\";" << plat << rien << "un seul champ, elle en a 2";
        QTest::newRow("plat, texte après") << "\"Agneau\";x" << plat << rien << "un seul champ, elle en a 2";
        // A lone ";" gives an unquoted, empty field 1, and that is refused.
        QTest::newRow("point-virgule seul") << ";" << plat << rien << "le champ 1 doit être entre guillemets";

        // Eleven fields, which the rows below extend or leave as they are.
        const QString onze = "1;BR;Bordeaux;Médoc;a;b;c;d;e;*1,;1500";
        QTest::newRow("douze champs") << onze + ";16-18" << douze
                                      << QStringList{"1", "BR", "Bordeaux", "Médoc", "a",    "b",
                                                     "c", "d",  "e",        "*1,",   "1500", "16-18"}
                                      << "";
        QTest::newRow("douze champs et point-virgule")
            << onze + ";16-18;" << douze
            << QStringList{"1", "BR", "Bordeaux", "Médoc", "a", "b", "c", "d", "e", "*1,", "1500", "16-18"} << "";
        // In the unquoted form, 11 semicolons give 12 fields, and the empty ones keep their
        // places.
        QTest::newRow("champs vides à leur place")
            << "1;BR;Bordeaux;Médoc;;;;;;;;" << douze
            << QStringList{"1", "BR", "Bordeaux", "Médoc", "", "", "", "", "", "", "", ""} << "";
        QTest::newRow("onze champs") << onze << douze << rien << "12 champs séparés par « ; », elle en a 11";
        // The ";" after an eleventh field opens an empty twelfth.
        QTest::newRow("onze champs et point-virgule")
            << onze + ";" << douze
            << QStringList{"1", "BR", "Bordeaux", "Médoc", "a", "b", "c", "d", "e", "*1,", "1500", ""} << "";
        // After ten fields a final ";" opens no field: the line counts 10. Only after the eleventh
        // does it stand for an empty twelfth.
        QTest::newRow("dix champs et point-virgule")
            << "1;BR;Bordeaux;Médoc;a;b;c;d;e;*1,;" << douze << rien << "elle en a 10";
        QTest::newRow("treize champs") << onze + ";16-18;x" << douze << rien << "elle en a 13";
        // Only one trailing ";" is allowed for: ";;" after twelve fields counts 13.
        QTest::newRow("deux points-virgules à la fin") << onze + ";16-18;;" << douze << rien << "elle en a 13";
        // In the unquoted form a quoted field is refused instead of having its quotes removed.
        QTest::newRow("champ entre guillemets") << "1;BR;\"Bordeaux\";Médoc;a;b;c;d;e;*1,;1500;16-18" << douze << rien
                                                << "le champ 3 ne doit pas être entre guillemets";
        QTest::newRow("guillemet dans un champ") << "1;BR;Bordeaux;Médoc;a;vin \"de garde\";c;d;e;*1,;1500;16-18"
                                                 << douze << rien << "le champ 6 contient un guillemet";
        // clang-format on
    }
    // Champs returns its result through the two pointers. On success only the fields are compared;
    // on failure only the reason is checked.
    void champs()
    {
        QFETCH(QString, ligne);
        QFETCH(Forme, forme);
        QFETCH(QStringList, attendus);
        QFETCH(QString, raison);

        QStringList lus;
        QString pourquoi;
        const bool ok = Csv::Champs(ligne, forme, &lus, &pourquoi);
        if (raison.isEmpty()) {
            QVERIFY2(ok, qPrintable(pourquoi));
            QCOMPARE(lus, attendus);
        } else {
            QVERIFY(!ok);
            QVERIFY2(pourquoi.contains(raison), qPrintable(pourquoi));
        }
    }
};

TONNELIX_TEST(TestLectureCsv)
#include "tst_lecturecsv.moc"
