#include "cellar/fichierechange.h"

#include <QDate>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <memory>

namespace FichierEchange {

namespace {

constexpr char16_t Barre = u'/';

struct Traduction {
    const char16_t* de;
    const char16_t* vers;
};

constexpr Traduction TableExport[] = {
    {u"Languedoc", u"Languedoc Rouge"},
    {u"Roussillon", u"Roussillon Rouge"},
    {u"Alsace", u"Alsace Blanc"},
    {u"Cahors", u"Cahors Rouge"},
};

// Not the inverse of the export table: "Bordeaux" and "Bordeaux Rouge" both
// read back as "Bordeaux Rouge".
constexpr Traduction TableImport[] = {
    {u"Bordeaux", u"Bordeaux Rouge"},
    {u"Languedoc Rouge", u"Languedoc"},
    {u"Roussillon Rouge", u"Roussillon"},
    {u"Alsace Blanc", u"Alsace"},
    {u"Cahors Rouge", u"Cahors"},
};

template <std::size_t N>
QString traduit(const Traduction (&table)[N], const QString& texte)
{
    for (const Traduction& t : table)
        if (texte == QStringView(t.de))
            return QString::fromUtf16(t.vers);
    return texte;
}

// The code page, read once from Qt's own converter: the character of each
// byte, and the byte of each character it holds (0 for none but NUL).
struct CodePage {
    bool valide = false;
    char16_t caractere[256];
    std::bitset<65536> codable;
    unsigned char octet[65536];
};

const CodePage& Cp1252()
{
    static const std::unique_ptr<CodePage> cp = [] {
        auto p = std::make_unique<CodePage>();
        std::fill(std::begin(p->octet), std::end(p->octet), 0);
        QStringDecoder decodeur("windows-1252");
        p->valide = decodeur.isValid();
        for (int b = 0; b < 256; ++b) {
            const char octet = char(b);
            const QString c = decodeur.decode(QByteArrayView(&octet, 1));
            p->caractere[b] = c.size() == 1 ? c.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
            // Control characters have no place in a field.
            if (b >= 0x20 && c.size() == 1 && c.at(0) != QChar::ReplacementCharacter) {
                p->codable.set(c.at(0).unicode());
                p->octet[c.at(0).unicode()] = static_cast<unsigned char>(b);
            }
        }
        return p;
    }();
    return *cp;
}

bool codable(const QString& texte)
{
    const CodePage& cp = Cp1252();
    for (const QChar c : texte)
        if (!cp.codable.test(c.unicode()))
            return false;
    return true;
}

bool blanc(QChar c) { return c == u' ' || c == u'\t'; }

QStringView sansBlancs(QStringView s)
{
    while (!s.isEmpty() && blanc(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && blanc(s.back()))
        s.chop(1);
    return s;
}

bool chiffres(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A whole number from min to EntierMax, blanks around it allowed.
bool entier(QStringView champ, int min, int* valeur)
{
    const QStringView s = sansBlancs(champ);
    if (!chiffres(s) || s.size() > 9)
        return false;
    const int v = s.toInt();
    if (v < min || v > EntierMax)
        return false;
    *valeur = v;
    return true;
}

// A number with a point before its decimals ("60", "60.5", "60.00").
bool decimal(QStringView champ, double* valeur)
{
    const QStringView s = sansBlancs(champ);
    const qsizetype point = s.indexOf(u'.');
    if (point < 0 ? !chiffres(s) : !chiffres(s.left(point)) || !chiffres(s.mid(point + 1)))
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *valeur = v;
    return true;
}

QString deuxDecimales(double v)
{
    // No "-0.00" for a price that rounds to nothing.
    if (std::abs(v) < 0.005)
        v = 0;
    return QLocale::c().toString(v, 'f', 2);
}

} // namespace

bool CodePageDisponible() { return Cp1252().valide; }

QString Raison(Defaut d)
{
    switch (d) {
    case Defaut::Aucun: return QString();
    case Defaut::Vide: return QStringLiteral("ligne vide");
    case Defaut::TropLongue: return QStringLiteral("ligne de plus de %1 caractères").arg(LongueurMaxLigne);
    case Defaut::TropCourte: return QStringLiteral("moins de %1 champs").arg(NbChamps);
    case Defaut::TropDeChamps: return QStringLiteral("plus de %1 champs").arg(NbChamps);
    case Defaut::Date: return QStringLiteral("date d'achat illisible (aaaammjj attendu)");
    case Defaut::Millesime: return QStringLiteral("millésime illisible");
    case Defaut::NbAchat: return QStringLiteral("nombre de bouteilles achetées illisible");
    case Defaut::Stock: return QStringLiteral("stock illisible");
    case Defaut::PrixUnitaire: return QStringLiteral("prix unitaire illisible");
    case Defaut::PrixTotal: return QStringLiteral("prix total illisible");
    case Defaut::Barre: return QStringLiteral("un texte contient « / »");
    case Defaut::Caractere: return QStringLiteral("un texte contient un caractère que le fichier ne peut pas contenir");
    }
    return QString();
}

QString TypeExporte(const QString& type) { return traduit(TableExport, type); }
QString TypeImporte(const QString& champ) { return traduit(TableImport, champ); }

int DecoupeLigne(const QString& ligne, std::array<QString, NbSorties>& sorties)
{
    for (QString& s : sorties)
        s.clear();
    int n = 0;
    qsizetype debut = 0;
    for (;;) {
        const qsizetype fin = ligne.indexOf(Barre, debut);
        if (n < NbSorties)
            sorties[n] = ligne.mid(debut, fin < 0 ? -1 : fin - debut);
        ++n;
        if (fin < 0)
            return n;
        debut = fin + 1;
    }
}

QStringList Lignes(const QByteArray& octets)
{
    const CodePage& cp = Cp1252();
    QString texte(octets.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(texte.data());
    for (const char o : octets)
        *d++ = cp.caractere[static_cast<unsigned char>(o)];
    QStringList lignes;
    qsizetype debut = 0;
    while (debut < texte.size()) {
        qsizetype fin = texte.indexOf(u'\n', debut);
        const qsizetype suite = fin < 0 ? texte.size() : fin + 1;
        if (fin < 0)
            fin = texte.size();
        else
            while (fin > debut && texte.at(fin - 1) == u'\r')
                --fin;
        lignes << texte.mid(debut, fin - debut);
        debut = suite;
    }
    return lignes;
}

Defaut LitLigne(const QString& ligne, Achat* achat)
{
    if (sansBlancs(ligne).isEmpty())
        return Defaut::Vide;
    if (ligne.size() > LongueurMaxLigne)
        return Defaut::TropLongue;
    std::array<QString, NbSorties> c;
    const int n = DecoupeLigne(ligne, c);
    if (n < NbChamps)
        return Defaut::TropCourte;
    if (n > NbChamps)
        return Defaut::TropDeChamps;

    const QString& date = c[0];
    if (date.size() != 8 || !chiffres(date)
        || !QDate(date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt()).isValid())
        return Defaut::Date;
    Achat a;
    a.date = date.mid(6, 2) + u'/' + date.mid(4, 2) + u'/' + date.left(4);
    if (!entier(c[1], 1, &a.millesime))
        return Defaut::Millesime;
    int nb = 0;
    if (!entier(c[6], 0, &nb))
        return Defaut::NbAchat;
    a.nbAchat = nb;
    if (!entier(c[7], 0, &a.stock))
        return Defaut::Stock;
    double unitaire = 0;
    if (!decimal(c[8], &unitaire))
        return Defaut::PrixUnitaire;
    if (!decimal(c[9], &a.prix))
        return Defaut::PrixTotal;
    a.type = c[2];
    a.appellation = c[3];
    a.cru = c[4];
    a.nom = c[5];
    *achat = a;
    return Defaut::Aucun;
}

Defaut EcritLigne(const Achat& a, QString* ligne)
{
    ligne->clear();
    const QString type = TypeExporte(a.type);
    for (const QString* t : {&type, &a.appellation, &a.cru, &a.nom}) {
        if (t->contains(Barre))
            return Defaut::Barre;
        if (!codable(*t))
            return Defaut::Caractere;
    }
    const QString& d = a.date;
    const QString date = d.isEmpty() ? QString() : d.right(4) + d.mid(3, 2) + d.left(2);
    const QLocale c = QLocale::c();
    // The whole part, towards zero.
    const double achete = std::trunc(a.nbAchat);
    const double unitaire = a.nbAchat == 0 ? 0 : a.prix / a.nbAchat;
    const QString l = date + u'/' + c.toString(a.millesime) + u'/' + type + u'/' + a.appellation + u'/' + a.cru + u'/'
                      + a.nom + u'/' + c.toString(achete, 'f', 0) + u'/' + c.toString(a.stock) + u'/'
                      + deuxDecimales(unitaire) + u'/' + deuxDecimales(a.prix) + QStringLiteral("/Euro");
    if (!date.isEmpty() && (date.size() != 8 || !chiffres(date)))
        return Defaut::Date;
    if (l.size() > LongueurMaxLigne)
        return Defaut::TropLongue;
    *ligne = l;
    return Defaut::Aucun;
}

QByteArray Octets(const QString& ligne)
{
    const CodePage& cp = Cp1252();
    QByteArray b;
    b.reserve(ligne.size() + 3);
    for (const QChar c : ligne)
        b.append(cp.codable.test(c.unicode()) ? char(cp.octet[c.unicode()]) : '?');
    b.append(FinLigne);
    return b;
}

} // namespace FichierEchange
