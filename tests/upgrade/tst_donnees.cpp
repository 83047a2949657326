// The reference data files the companion programs read (countries, dishes,
// estates, wine-type characteristics): checked as the programs read them,
// line by line with their buffers and splitting, and against the cellar's
// columns and the starter cellar's wine types.
#include "commun/fixture.h"
#include "commun/testmain.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace {

QString dossierDonnees()
{
    QString racine = qEnvironmentVariable("TONNELIX_SOURCE_DIR");
    if (racine.isEmpty())
        racine = QStringLiteral(TONNELIX_STARTER_DIR "/../../..");
    return racine + QStringLiteral("/upgrade/donnees/");
}

// One file read as the programs read it: Windows-1252 text, one record a
// line, each line (its line end included) shorter than the reader's buffer.
// Returns the decoded lines without their line ends; any fault goes to
// `erreur` with the line number.
QStringList litFichier(const QString& nom, int tampon, QString& erreur)
{
    QFile f(dossierDonnees() + nom);
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = nom + QStringLiteral(": cannot be opened");
        return {};
    }
    const QByteArray octets = f.readAll();
    if (octets.isEmpty() || !octets.endsWith('\n')) {
        erreur = nom + QStringLiteral(": empty, or the last line has no line end");
        return {};
    }
    QStringDecoder decodeur("windows-1252");
    if (!decodeur.isValid()) {
        erreur = QStringLiteral("no Windows-1252 decoder");
        return {};
    }
    QStringList lignes;
    const QList<QByteArray> brutes = octets.chopped(1).split('\n');
    for (int i = 0; i < brutes.size(); ++i) {
        const QByteArray& brute = brutes[i];
        const QString ou = QStringLiteral("%1 line %2: ").arg(nom).arg(i + 1);
        if (brute.size() + 1 > tampon - 1) {
            erreur = ou
                + QStringLiteral("%1 bytes with its line end, the buffer holds %2")
                      .arg(brute.size() + 1)
                      .arg(tampon - 1);
            return {};
        }
        const QByteArray texte = brute.endsWith('\r') ? brute.chopped(1) : brute;
        for (const char c : texte) {
            const auto u = static_cast<unsigned char>(c);
            // Control characters, and the five bytes Windows-1252 leaves undefined.
            if (u < 0x20 || u == 0x7F || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) {
                erreur = ou + QStringLiteral("byte 0x%1 is not text").arg(u, 2, 16, QLatin1Char('0'));
                return {};
            }
        }
        if (texte.isEmpty()) {
            erreur = ou + QStringLiteral("empty line");
            return {};
        }
        lignes << decodeur.decode(texte);
        if (decodeur.hasError()) {
            erreur = ou + QStringLiteral("does not decode as Windows-1252");
            return {};
        }
    }
    return lignes;
}

// The fields of the quoted files, as the readers cut them: the name between
// the opening quote and the quote before the first ";", then the second
// field between its quotes.
struct Champs {
    QString premier, second;
};
QList<Champs> litGuillemets(const QString& nom, int tampon, const QRegularExpression& forme)
{
    QString erreur;
    const QStringList lignes = litFichier(nom, tampon, erreur);
    if (!erreur.isEmpty()) {
        qWarning("%s", qUtf8Printable(erreur));
        return {};
    }
    QList<Champs> champs;
    for (int i = 0; i < lignes.size(); ++i) {
        const auto m = forme.match(lignes[i]);
        if (!m.hasMatch()) {
            qWarning("%s line %d: not of the form %s", qUtf8Printable(nom), i + 1, qUtf8Printable(forme.pattern()));
            return {};
        }
        champs.append({m.captured(1), m.captured(2)});
    }
    return champs;
}

const QRegularExpression DeuxChamps(QStringLiteral("^\"([^\";]+)\";\"([^\";]+)\"$"));
const QRegularExpression UnChamp(QStringLiteral("^\"([^\";]+)\";()$"));

// Writes one row with bound values; the cellar's columns refuse a text
// longer than their size, as they would during the fill.
bool ecrit(const QString& sql, const QVariantList& valeurs, const QString& quoi)
{
    try {
        g_pAccesBase->Execute(sql, valeurs);
        return true;
    } catch (const DbError& e) {
        qWarning("%s: %s", qUtf8Printable(quoi), qUtf8Printable(e.description()));
        return false;
    }
}

} // namespace

class TestDonnees : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // Every file: encoding, line ends, the reader's buffer, the shape of each
    // line, no line twice.
    void fichiers_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("tampon");
        QTest::addColumn<QString>("forme");
        QTest::addColumn<int>("auMoins");
        QTest::newRow("pays") << "PAYS.csv" << 500 << DeuxChamps.pattern() << 249;
        QTest::newRow("plats") << "PLATS.csv" << 150 << UnChamp.pattern() << 200;
        QTest::newRow("domaines") << "DOMAINES.csv" << 500 << DeuxChamps.pattern() << 140;
        // Twelve fields, none empty (the reader merges ";;"), the last one
        // closed by ";" so that the line end stays out of the temperature.
        QTest::newRow("typevin") << "TYPEVIN.csv" << 1600 << "^([^;]+;){12}$" << 225;
    }
    void fichiers()
    {
        QFETCH(QString, nom);
        QFETCH(int, tampon);
        QFETCH(QString, forme);
        QFETCH(int, auMoins);
        QString erreur;
        const QStringList lignes = litFichier(nom, tampon, erreur);
        QVERIFY2(erreur.isEmpty(), qUtf8Printable(erreur));
        QVERIFY2(lignes.size() >= auMoins, qUtf8Printable(QString::number(lignes.size())));
        const QRegularExpression re(forme);
        QSet<QString> vues;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString ou = QStringLiteral("line %1: %2").arg(i + 1).arg(lignes[i]);
            QVERIFY2(re.match(lignes[i]).hasMatch(), qUtf8Printable(ou));
            QVERIFY2(!vues.contains(lignes[i].toLower()), qUtf8Printable(ou + " twice"));
            vues.insert(lignes[i].toLower());
        }
    }

    void pays()
    {
        const QList<Champs> pays = litGuillemets(QStringLiteral("PAYS.csv"), 500, DeuxChamps);
        QCOMPARE(pays.size(), 249);
        Fixture::BaseOuverte base(QStringLiteral("6.00"));
        QHash<QString, QString> parCode;
        QSet<QString> noms;
        const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
        for (const Champs& p : pays) {
            QVERIFY2(code.match(p.second).hasMatch(), qUtf8Printable(p.second));
            QVERIFY2(!parCode.contains(p.second), qUtf8Printable(p.second + " twice"));
            QVERIFY2(p.premier == p.premier.toUpper(), qUtf8Printable(p.premier));
            parCode.insert(p.second, p.premier);
            noms.insert(p.premier);
            QVERIFY(
                ecrit(QStringLiteral("INSERT INTO PAYS (Pays, Nic) VALUES (?, ?)"), {p.premier, p.second}, p.premier));
        }
        QCOMPARE(noms.size(), 249);
        // A few names as a French reader knows them, accented capitals included.
        const QList<std::pair<QString, QString>> connus{{"FR", "FRANCE"},         {"DE", "ALLEMAGNE"},
                                                        {"ZA", "AFRIQUE DU SUD"}, {"GB", "ROYAUME-UNI"},
                                                        {"US", "ÉTATS-UNIS"},     {"AX", "ÎLES ÅLAND"}};
        for (const auto& [c, nom] : connus)
            QCOMPARE(parCode.value(c), nom);
    }

    void platsEtDomaines()
    {
        Fixture::BaseOuverte base(QStringLiteral("6.00"));
        const QList<Champs> plats = litGuillemets(QStringLiteral("PLATS.csv"), 150, UnChamp);
        QVERIFY(!plats.isEmpty());
        QStringList noms;
        for (const Champs& p : plats) {
            noms << p.premier;
            QVERIFY(ecrit(QStringLiteral("INSERT INTO PLATS (Plat) VALUES (?)"), {p.premier}, p.premier));
        }
        QVERIFY(noms.contains(QStringLiteral("Bœuf bourguignon"))); // "œ" is a Windows-1252 letter
        QVERIFY(noms.contains(QStringLiteral("Sole meunière")));

        // The new-purchase page looks estates up by the first word of the wine type.
        const QStringList types{"Bordeaux",  "Bourgogne",  "Champagne", "Loire",     "Rhone", "Alsace", "Beaujolais",
                                "Languedoc", "Roussillon", "Provence",  "Sud-Ouest", "Jura",  "Savoie", "Corse"};
        const QList<Champs> domaines = litGuillemets(QStringLiteral("DOMAINES.csv"), 500, DeuxChamps);
        QVERIFY(!domaines.isEmpty());
        QHash<QString, int> parType;
        for (const Champs& d : domaines) {
            QVERIFY2(types.contains(d.second), qUtf8Printable(d.premier + " / " + d.second));
            ++parType[d.second];
            QVERIFY(ecrit(QStringLiteral("INSERT INTO DOMAINES (Domaine, Type) VALUES (?, ?)"), {d.premier, d.second},
                          d.premier));
        }
        for (const QString& t : types)
            QVERIFY2(parType.value(t) >= 10, qUtf8Printable(t));
    }

    // One characteristics line for each wine type and appellation of the
    // starter cellar, with its colour, within the reader's record and the
    // columns, and with dish tokens, keeping and temperature the pages read.
    void typesDeVin()
    {
        QString erreur;
        const QStringList plats = litFichier(QStringLiteral("PLATS.csv"), 150, erreur);
        const QStringList lignes = litFichier(QStringLiteral("TYPEVIN.csv"), 1600, erreur);
        QVERIFY2(erreur.isEmpty(), qUtf8Printable(erreur));

        Fixture::BaseOuverte base(QStringLiteral("6.00"), true);
        struct Depart {
            int index;
            QString etat;
            int lignes = 0;
        };
        QHash<QString, Depart> depart; // "type|appellation"
        auto rs = g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT * FROM TYPEVIN"));
        for (; !rs->IsEOF(); rs->MoveNext())
            depart.insert(rs->Texte("Type") + '|' + rs->Texte("Appellation"), {rs->Entier("Index"), rs->Texte("Etat")});
        rs.reset();
        QCOMPARE(depart.size(), 225);

        // The reader's record: each field holds at most its slot less one.
        const int places[12] = {4, 3, 54, 54, 204, 14, 104, 259, 204, 104, 24, 14};
        const QRegularExpression jetons(QStringLiteral("^(\\*(\\d+),)+$"));
        const QRegularExpression jeton(QStringLiteral("\\*(\\d+),"));
        const QRegularExpression temperature(QStringLiteral("^(\\d\\d)-(\\d\\d)$"));
        const QRegularExpression superficie(QStringLiteral("^\\d+(,\\d+)?$"));
        for (int i = 0; i < lignes.size(); ++i) {
            const QStringList c = lignes[i].split(';', Qt::SkipEmptyParts);
            const QString ou = QStringLiteral("line %1 (%2): ").arg(i + 1).arg(lignes[i].left(60));
            QVERIFY2(c.size() == 12, qUtf8Printable(ou + "field count"));
            for (int n = 0; n < 12; ++n)
                QVERIFY2(c[n].size() <= places[n], qUtf8Printable(ou + QStringLiteral("field %1 too long").arg(n + 1)));

            const QString cle = c[2] + '|' + c[3];
            QVERIFY2(depart.contains(cle), qUtf8Printable(ou + "not a starter wine type"));
            Depart& d = depart[cle];
            ++d.lignes;
            QCOMPARE(c[1], d.etat);

            QVERIFY2(jetons.match(c[9]).hasMatch(), qUtf8Printable(ou + c[9]));
            for (auto it = jeton.globalMatch(c[9]); it.hasNext();) {
                const int plat = it.next().captured(1).toInt();
                QVERIFY2(plat >= 1 && plat <= plats.size(), qUtf8Printable(ou + QString::number(plat)));
            }
            bool ok = false;
            const int garde = c[5].section(' ', 0, 0).toInt(&ok);
            QVERIFY2(ok && garde >= 1 && garde <= 98, qUtf8Printable(ou + c[5]));
            QVERIFY2(superficie.match(c[10]).hasMatch(), qUtf8Printable(ou + c[10]));
            const auto t = temperature.match(c[11]);
            QVERIFY2(t.hasMatch(), qUtf8Printable(ou + c[11]));
            const int bas = t.captured(1).toInt(), haut = t.captured(2).toInt();
            QVERIFY2(bas >= 8 && bas <= haut && haut <= 25, qUtf8Printable(ou + c[11]));

            QVERIFY(ecrit(QStringLiteral("UPDATE TYPEVIN SET Raisin = ?, Garde = ?, Terroir = ?, Caracteres = ?, "
                                         "Millesimesremarquables = ?, RelPlats = ?, Superficie = ?, Temperature = ? "
                                         "WHERE [Index] = ?"),
                          {c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], d.index}, ou));
        }
        for (auto it = depart.cbegin(); it != depart.cend(); ++it)
            QVERIFY2(it->lignes == 1, qUtf8Printable(it.key() + QStringLiteral(": %1 lines").arg(it->lignes)));
    }
};

TONNELIX_TEST(TestDonnees)
#include "tst_donnees.moc"
