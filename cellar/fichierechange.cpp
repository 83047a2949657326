#include "cellar/fichierechange.h"

#include "core/montant.h"

#include <QBuffer>
#include <QDate>
#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace FichierEchange {

namespace {

constexpr char16_t Barre = u'/';
// The reader's pieces, and the most it keeps of a line: past this many
// bytes a line is longer than LongueurMaxLigne characters in any code.
constexpr qint64 TailleTampon = 64 * 1024;
constexpr qsizetype OctetsMaxLigne = 4 * LongueurMaxLigne + 16;

// The names of the tables are ASCII.
struct Traduction {
    const char* de;
    const char* vers;
};

constexpr Traduction TableExport[] = {
    {"Languedoc", "Languedoc Rouge"},
    {"Roussillon", "Roussillon Rouge"},
    {"Alsace", "Alsace Blanc"},
    {"Cahors", "Cahors Rouge"},
};

// Not the inverse of the export table: "Bordeaux" and "Bordeaux Rouge" both
// read back as "Bordeaux Rouge".
constexpr Traduction TableImport[] = {
    {"Bordeaux", "Bordeaux Rouge"}, {"Languedoc Rouge", "Languedoc"}, {"Roussillon Rouge", "Roussillon"},
    {"Alsace Blanc", "Alsace"},     {"Cahors Rouge", "Cahors"},
};

template <std::size_t N> QString traduit(const Traduction (&table)[N], const QString& texte)
{
    for (const Traduction& t : table)
        if (texte == QLatin1String(t.de))
            return QString::fromLatin1(t.vers);
    return texte;
}

// A character that a line may hold: one of Windows-1252, no control.
bool codable(QStringView texte) { return Codage::Tout1252(texte); }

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

// A number with a point before its decimals ("60", "60.5", "60.00"); any
// size (the caller checks it).
bool decimal(QStringView champ, double* valeur)
{
    const QStringView s = sansBlancs(champ);
    const qsizetype point = s.indexOf(u'.');
    if (point < 0 ? !chiffres(s) : !chiffres(s.left(point)) || !chiffres(s.mid(point + 1)))
        return false;
    // Only digits and one point by now: read as C reads it, whatever the
    // locale (std::from_chars knows none); a field is shorter than a line.
    double v = HUGE_VAL;
    char octets[LongueurMaxLigne];
    if (s.size() <= qsizetype(sizeof octets)) {
        for (qsizetype i = 0; i < s.size(); ++i)
            octets[i] = char(s[i].unicode());
        const auto [fin, erreur] = std::from_chars(octets, octets + s.size(), v);
        // All digits, too long for a double: above any cap.
        if (erreur != std::errc() || fin != octets + s.size() || !std::isfinite(v))
            v = HUGE_VAL;
    } else {
        bool ok = false;
        v = QLocale::c().toDouble(s, &ok);
        if (!ok || !std::isfinite(v))
            v = HUGE_VAL;
    }
    *valeur = v;
    return true;
}

// Splits the line at every "/" and gives the number of its fields; the
// first `max` of them go to champs[0 .. max - 1], as views of the line (the
// others stay empty).
int decoupe(QStringView ligne, QStringView* champs, int max)
{
    for (int i = 0; i < max; ++i)
        champs[i] = QStringView();
    int n = 0;
    for (qsizetype debut = 0;;) {
        const qsizetype fin = ligne.indexOf(Barre, debut);
        if (n < max)
            champs[n] = ligne.sliced(debut, (fin < 0 ? ligne.size() : fin) - debut);
        ++n;
        if (fin < 0)
            return n;
        debut = fin + 1;
    }
}

} // namespace

bool CodePageDisponible() { return Codage::Page()->valide; }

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
    case Defaut::Montant:
        return QStringLiteral("prix trop élevé : le montant ne peut dépasser %1").arg(TexteMontant(MontantMax));
    case Defaut::Codage: return QStringLiteral("des octets qui ne sont pas du texte (ni Windows-1252 ni UTF-8)");
    case Defaut::Utf8: return QStringLiteral("des octets qui ne sont pas de l'UTF-8, dans un fichier en UTF-8");
    case Defaut::Utf16: return QStringLiteral("le fichier est en UTF-16 ; il doit être en Windows-1252 ou en UTF-8");
    }
    return QString();
}

QString TypeExporte(const QString& type) { return traduit(TableExport, type); }
QString TypeImporte(const QString& champ) { return traduit(TableImport, champ); }

int DecoupeLigne(const QString& ligne, std::array<QString, NbSorties>& sorties)
{
    std::array<QStringView, NbSorties> champs;
    const int n = decoupe(ligne, champs.data(), NbSorties);
    std::array<QString, NbSorties> textes;
    for (int i = 0; i < NbSorties; ++i)
        textes[size_t(i)] = champs[size_t(i)].toString();
    sorties = std::move(textes);
    return n;
}

Lecteur::Lecteur(QIODevice* source) : m_source(source) {}

bool Lecteur::remplit()
{
    // Made once and kept for every read: a small file needs no more room
    // than itself, and one byte more shows its end in the same read.
    if (m_tampon.isEmpty())
        m_tampon.resize(qBound<qint64>(4096, m_source->size() + 1, TailleTampon));
    qint64 n = m_source->read(m_tampon.data(), m_tampon.size());
    m_pos = 0;
    if (n < 0) {
        m_erreur = true;
        n = 0;
    }
    m_remplis = n;
    m_lus += n;
    if (m_lus > TailleMax)
        m_erreur = true;
    m_empreinte.addData(QByteArrayView(m_tampon.constData(), m_remplis));
    return n > 0 && !m_erreur;
}

bool Lecteur::Prepare()
{
    m_marque = false;
    if (!Debut())
        return false;
    Codage::Detection detection;
    while (remplit())
        detection.Ajoute(QByteArrayView(m_tampon.constData(), m_remplis));
    if (m_erreur)
        return false;
    m_code = detection.Resultat();
    m_marque = detection.Marque();
    m_decodeur = Codage::Decodeur(m_code);
    m_empreintePreparee = m_empreinte.result();
    return true;
}

bool Lecteur::Debut()
{
    m_remplis = 0;
    m_pos = 0;
    m_ligne.resize(0);
    m_fin = false;
    m_erreur = false;
    m_lus = 0;
    m_numero = 0;
    m_empreinte.reset();
    if (!m_source->seek(m_marque ? Codage::TailleMarqueUtf8 : 0)) {
        m_erreur = true;
        return false;
    }
    // The mark is no part of the first line.
    if (m_marque) {
        m_lus = Codage::TailleMarqueUtf8;
        m_empreinte.addData(QByteArrayView(Codage::MarqueUtf8, Codage::TailleMarqueUtf8));
    }
    return true;
}

QByteArray Lecteur::EmpreinteLue() const { return m_empreinte.result(); }

bool Lecteur::Suivante(LigneLue* ligne)
{
    if (m_fin || m_erreur)
        return false;
    m_ligne.resize(0); // keeps its room
    bool tropLongue = false;
    bool finDeLigne = false;
    bool rien = true; // nothing of the line read yet
    for (;;) {
        if (m_pos >= m_remplis && !remplit())
            break;
        rien = false;
        const char* debut = m_tampon.constData() + m_pos;
        const qsizetype reste = m_remplis - m_pos;
        const void* lf = std::memchr(debut, '\n', size_t(reste));
        const qsizetype n = lf ? static_cast<const char*>(lf) - debut : reste;
        if (!tropLongue) {
            if (m_ligne.size() + n > OctetsMaxLigne)
                tropLongue = true;
            else
                m_ligne.append(debut, n);
        }
        m_pos += lf ? n + 1 : n;
        if (lf) {
            finDeLigne = true;
            break;
        }
    }
    if (m_erreur || (rien && !finDeLigne)) {
        m_fin = true;
        return false;
    }
    if (finDeLigne)
        while (m_ligne.endsWith('\r'))
            m_ligne.chop(1);
    ++m_numero;
    ligne->numero = m_numero;
    ligne->defaut = Defaut::Aucun;
    if (m_code == Codage::Code::Utf16) {
        ligne->texte.clear();
        ligne->defaut = Defaut::Utf16;
        return true;
    }
    if (tropLongue) {
        ligne->texte.clear();
        ligne->defaut = Defaut::TropLongue;
        return true;
    }
    switch (m_decodeur.Decode(m_ligne, &ligne->texte).genre) {
    case Codage::Defaut::Aucun: break;
    case Codage::Defaut::Controle: ligne->defaut = Defaut::Caractere; break;
    case Codage::Defaut::Utf8Invalide: ligne->defaut = Defaut::Utf8; break;
    case Codage::Defaut::OctetIndefini: ligne->defaut = Defaut::Codage; break;
    }
    return true;
}

QStringList Lignes(const QByteArray& octets)
{
    QByteArray copie(octets);
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    Lecteur lecteur(&tampon);
    QStringList lignes;
    if (!lecteur.Prepare() || !lecteur.Debut())
        return lignes;
    LigneLue l;
    while (lecteur.Suivante(&l))
        lignes << l.texte;
    return lignes;
}

Defaut LitLigne(const LigneLue& ligne, Achat* achat)
{
    return ligne.defaut != Defaut::Aucun ? ligne.defaut : LitLigne(ligne.texte, achat);
}

Defaut LitLigne(const QString& ligne, Achat* achat)
{
    if (sansBlancs(ligne).isEmpty())
        return Defaut::Vide;
    if (ligne.size() > LongueurMaxLigne)
        return Defaut::TropLongue;
    if (!codable(ligne))
        return Defaut::Caractere;
    // The fields as DecoupeLigne splits them, as views of the line: a text
    // is made of the four texts alone, once the line is known good.
    std::array<QStringView, NbChamps> c;
    const int n = decoupe(ligne, c.data(), NbChamps);
    if (n < NbChamps)
        return Defaut::TropCourte;
    if (n > NbChamps)
        return Defaut::TropDeChamps;

    // An empty date: a purchase recorded without one.
    const QStringView date = c[0];
    if (!date.isEmpty()
        && (date.size() != 8 || !chiffres(date)
            || !QDate(date.first(4).toInt(), date.sliced(4, 2).toInt(), date.sliced(6, 2).toInt()).isValid()))
        return Defaut::Date;
    Achat a;
    if (!date.isEmpty())
        a.date = QStringLiteral("%1/%2/%3").arg(date.sliced(6, 2), date.sliced(4, 2), date.first(4));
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
    if (unitaire > MontantMax || a.prix > MontantMax)
        return Defaut::Montant;
    a.type = c[2].toString();
    a.appellation = c[3].toString();
    a.cru = c[4].toString();
    a.nom = c[5].toString();
    *achat = std::move(a);
    return Defaut::Aucun;
}

namespace {

// The Windows-1252 characters of a text in UTF-8, written to `sortie` when
// it is given; their number, or -1 when one has no byte there (a control
// character, one outside the code page, bytes that are no UTF-8).
qsizetype en1252(QByteArrayView utf8, char* sortie)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* fin = p + utf8.size();
    qsizetype n = 0;
    while (p < fin) {
        const unsigned char o = *p;
        char32_t u = o;
        int taille = 1;
        // Sequences of two and three bytes, neither overlong nor a
        // surrogate's; the others (four bytes, broken ones) have no byte.
        if (o >= 0xC2 && o <= 0xDF && fin - p >= 2 && (p[1] & 0xC0) == 0x80) {
            u = char32_t(o & 0x1F) << 6 | (p[1] & 0x3F);
            taille = 2;
        } else if (o >= 0xE0 && o <= 0xEF && fin - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80
                   && (o != 0xE0 || p[1] >= 0xA0) && (o != 0xED || p[1] < 0xA0)) {
            u = char32_t(o & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            taille = 3;
        } else if (o >= 0x80) {
            return -1;
        }
        char octet;
        if (!Codage::Octet1252(char16_t(u), &octet))
            return -1;
        if (sortie)
            sortie[n] = octet;
        ++n;
        p += taille;
    }
    return n;
}

// The type as written (TableExport), as the engine holds it.
QByteArrayView typeExporte(QByteArrayView type)
{
    for (const Traduction& t : TableExport)
        if (type == QByteArrayView(t.de))
            return QByteArrayView(t.vers);
    return type;
}

// The date of a line from the cellar's dd/mm/yyyy: taken by position (its
// last four characters, then its fourth and fifth, then its first two), so
// that a date of another form gives a text that is refused. Gives its size.
template <typename Car> int dateDeLigne(const Car* d, qsizetype n, char16_t* date)
{
    int k = 0;
    for (qsizetype i = qMax<qsizetype>(0, n - 4); i < n; ++i)
        date[k++] = char16_t(d[i]);
    for (qsizetype i = 3; i < qMin<qsizetype>(5, n); ++i)
        date[k++] = char16_t(d[i]);
    for (qsizetype i = 0; i < qMin<qsizetype>(2, n); ++i)
        date[k++] = char16_t(d[i]);
    return k;
}

// A number as QLocale::c() writes it: the usual values written here, the
// others (huge, not finite) by Qt itself, so that the line and its checks
// are those of QLocale::c() for every value.
class Nombre {
public:
    // A whole number.
    explicit Nombre(qint64 v) : m_negatif(v < 0), m_relu(double(v))
    {
        m_n = int(std::to_chars(m_chiffres, m_chiffres + sizeof m_chiffres, v).ptr - m_chiffres);
    }
    // A number without decimals (its fraction rounded), or with two of them.
    static Nombre SansDecimale(double v) { return Nombre(v, 0); }
    static Nombre DeuxDecimales(double v)
    {
        // No "-0.00" for a price that rounds to nothing.
        return Nombre(std::abs(v) < 0.005 ? 0.0 : v, 2);
    }

    QByteArrayView Texte() const { return m_n >= 0 ? QByteArrayView(m_chiffres, m_n) : QByteArrayView(m_grand); }
    // The number is negative or not one.
    bool Negatif() const { return m_negatif; }
    // Its value as read back from the text; v itself once over 1e15.
    double Relu() const { return m_relu; }

private:
    Nombre(double v, int decimales) : m_relu(v)
    {
        m_negatif = !(v >= 0);
        // C's rounding of the fraction is not Qt's (Qt rounds a half up,
        // away from zero): the value times 10^decimales, exact in the 64
        // bits of a long double, is rounded here the way Qt rounds it.
        constexpr bool exact = std::numeric_limits<long double>::digits >= 64;
        if (exact && std::isfinite(v) && std::abs(v) < 1e15) {
            const long double echelle = decimales == 2 ? 100.0L : 1.0L;
            const auto entier = static_cast<unsigned long long>(std::floor(std::abs(v) * echelle + 0.5L));
            char* p = m_chiffres;
            if (v < 0 && entier > 0)
                *p++ = '-';
            else if (v < 0)
                m_negatif = false; // -0 is written 0
            const unsigned long long unites = decimales == 2 ? entier / 100 : entier;
            p = std::to_chars(p, m_chiffres + sizeof m_chiffres, unites).ptr;
            if (decimales == 2) {
                *p++ = '.';
                *p++ = char('0' + entier % 100 / 10);
                *p++ = char('0' + entier % 10);
            }
            m_n = int(p - m_chiffres);
            m_relu = (v < 0 ? -1.0 : 1.0) * double(entier) / (decimales == 2 ? 100.0 : 1.0);
            return;
        }
        m_grand = QLocale::c().toString(v, 'f', decimales).toLatin1();
        m_n = -1;
    }

    char m_chiffres[32];
    int m_n = 0;
    QByteArray m_grand;
    bool m_negatif = false;
    double m_relu = 0;
};

} // namespace

Defaut Ecrit(const AchatCave& a, QByteArray* fichier)
{
    const QByteArrayView type = typeExporte(a.type);
    const QByteArrayView textes[] = {type, a.appellation, a.cru, a.nom};
    qsizetype caracteres = 0;
    for (const QByteArrayView t : textes) {
        if (t.contains(char(Barre)))
            return Defaut::Barre;
        const qsizetype n = en1252(t, nullptr);
        if (n < 0)
            return Defaut::Caractere;
        caracteres += n;
    }

    // The date by position; ASCII as the cellar writes it, else as text.
    char16_t date[8];
    int tailleDate = 0;
    const auto* d = reinterpret_cast<const unsigned char*>(a.date.data());
    if (std::all_of(d, d + a.date.size(), [](unsigned char o) { return o < 0x80; })) {
        tailleDate = dateDeLigne(d, a.date.size(), date);
    } else {
        const QString texte = QString::fromUtf8(a.date);
        tailleDate = dateDeLigne(texte.utf16(), texte.size(), date);
    }
    if (tailleDate > 0
        && (tailleDate != 8 || !std::all_of(date, date + 8, [](char16_t c) { return c >= u'0' && c <= u'9'; })))
        return Defaut::Date;

    // The whole part of the bottles bought, towards zero.
    const Nombre millesime(a.millesime), achete = Nombre::SansDecimale(std::trunc(a.nbAchat)), stock(a.stock),
                                         unitaire = Nombre::DeuxDecimales(a.nbAchat == 0 ? 0 : a.prix / a.nbAchat),
                                         prix = Nombre::DeuxDecimales(a.prix);
    const QByteArrayView nombres[] = {millesime.Texte(), achete.Texte(), stock.Texte(), unitaire.Texte(), prix.Texte()};
    // Ten "/" and the currency.
    constexpr QByteArrayView Monnaie = "/Euro";
    qsizetype longueur = tailleDate + 9 + Monnaie.size() + caracteres;
    for (const QByteArrayView n : nombres)
        longueur += n.size();
    if (longueur > LongueurMaxLigne)
        return Defaut::TropLongue;

    // What the reader would refuse is not written: the same checks, on the
    // values the line carries.
    const auto jour = [&](int de, int n) {
        int v = 0;
        for (int i = de; i < de + n; ++i)
            v = 10 * v + (date[i] - u'0');
        return v;
    };
    if (tailleDate > 0 && !QDate(jour(0, 4), jour(4, 2), jour(6, 2)).isValid())
        return Defaut::Date;
    if (a.millesime < 1 || a.millesime > EntierMax)
        return Defaut::Millesime;
    if (achete.Negatif() || !(achete.Relu() <= EntierMax))
        return Defaut::NbAchat;
    if (a.stock < 0 || a.stock > EntierMax)
        return Defaut::Stock;
    if (unitaire.Negatif() || !std::isfinite(unitaire.Relu()))
        return Defaut::PrixUnitaire;
    if (prix.Negatif() || !std::isfinite(prix.Relu()))
        return Defaut::PrixTotal;
    if (unitaire.Relu() > MontantMax || prix.Relu() > MontantMax)
        return Defaut::Montant;

    const qsizetype debut = fichier->size();
    fichier->resize(debut + longueur + qsizetype(sizeof FinLigne) - 1);
    char* p = fichier->data() + debut;
    const auto ajoute = [&](QByteArrayView octets) {
        std::memcpy(p, octets.data(), size_t(octets.size()));
        p += octets.size();
    };
    for (int i = 0; i < tailleDate; ++i)
        *p++ = char(date[i]);
    *p++ = char(Barre);
    ajoute(nombres[0]);
    for (const QByteArrayView t : textes) {
        *p++ = char(Barre);
        p += en1252(t, p);
    }
    for (int i = 1; i < 5; ++i) {
        *p++ = char(Barre);
        ajoute(nombres[i]);
    }
    ajoute(Monnaie);
    ajoute(QByteArrayView(FinLigne));
    return Defaut::Aucun;
}

Defaut EcritLigne(const Achat& a, QString* ligne)
{
    ligne->clear();
    const QByteArray date = a.date.toUtf8(), type = a.type.toUtf8(), appellation = a.appellation.toUtf8(),
                     cru = a.cru.toUtf8(), nom = a.nom.toUtf8();
    QByteArray octets;
    const Defaut d = Ecrit({date, a.millesime, type, appellation, cru, nom, a.nbAchat, a.stock, a.prix}, &octets);
    if (d != Defaut::Aucun)
        return d;
    octets.chop(qsizetype(sizeof FinLigne) - 1);
    Codage::Decodeur(Codage::Code::Windows1252).Decode(octets, ligne);
    return Defaut::Aucun;
}

QByteArray Octets(const QString& ligne)
{
    QByteArray b;
    b.reserve(ligne.size() + 3);
    for (const QChar c : ligne) {
        char o = '?';
        Codage::Octet1252(c.unicode(), &o);
        b.append(o);
    }
    b.append(FinLigne);
    return b;
}

} // namespace FichierEchange
