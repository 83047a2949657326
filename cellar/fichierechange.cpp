#include "cellar/fichierechange.h"

#include "core/montant.h"

#include <QBuffer>
#include <QDate>
#include <QIODevice>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstring>

namespace FichierEchange {

namespace {

constexpr char16_t Barre = u'/';
// The reader's pieces, and the most it keeps of a line: past this many
// bytes a line is longer than LongueurMaxLigne characters in any code.
constexpr qint64 TailleTampon = 64 * 1024;
constexpr qsizetype OctetsMaxLigne = 4 * LongueurMaxLigne + 16;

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
    {u"Bordeaux", u"Bordeaux Rouge"}, {u"Languedoc Rouge", u"Languedoc"}, {u"Roussillon Rouge", u"Roussillon"},
    {u"Alsace Blanc", u"Alsace"},     {u"Cahors Rouge", u"Cahors"},
};

template <std::size_t N> QString traduit(const Traduction (&table)[N], const QString& texte)
{
    for (const Traduction& t : table)
        if (texte == QStringView(t.de))
            return QString::fromUtf16(t.vers);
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

QString deuxDecimales(double v)
{
    // No "-0.00" for a price that rounds to nothing.
    if (std::abs(v) < 0.005)
        v = 0;
    return QLocale::c().toString(v, 'f', 2);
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
        + a.nom + u'/' + c.toString(achete, 'f', 0) + u'/' + c.toString(a.stock) + u'/' + deuxDecimales(unitaire) + u'/'
        + deuxDecimales(a.prix) + QStringLiteral("/Euro");
    if (!date.isEmpty() && (date.size() != 8 || !chiffres(date)))
        return Defaut::Date;
    if (l.size() > LongueurMaxLigne)
        return Defaut::TropLongue;
    // What the reader would refuse is not written.
    Achat relu;
    if (const Defaut refus = LitLigne(l, &relu); refus != Defaut::Aucun)
        return refus;
    *ligne = l;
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
