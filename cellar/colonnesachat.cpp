/*
 * Describes the purchase list's columns (title, width, alignment) and fills them, both for a
 * QTreeWidget row by row and for the compact ModeleAchats model. Texte formats a purchase's value
 * for each column, and ModeleAchats::Texte reuses it by rebuilding an Achat from its stored
 * numbers. As rows are added, PlusLarges estimates their widths from a font's advances and keeps,
 * per column, the rows with the widest estimates. After filling, ElargitColonnes measures only
 * those rows with the caller's function and widens the columns. Commence must come first: without
 * font metrics the estimators do nothing.
 */
#include "cellar/colonnesachat.h"

#include "core/montant.h"
#include "core/robe.h"

#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace ColonnesAchat {

namespace {

// A column's header text in UTF-8, its default width in pixels, and whether it is left-aligned;
// the other columns are right-aligned.
struct DefColonne {
    const char* titre;
    int largeur;
    bool gauche;
};
constexpr DefColonne Colonnes[NbColonnesAchat] = {
    {"Nom", 110, true},
    {"Cru", 75, false},
    {"Propriétaire", 75, true},
    {"Stock", 40, false},
    {"Date d'achat", 75, false},
    {"Nbr Achat", 70, false},
    {" Prix unitée", 60, false},
    {"Millesime", 60, false},
    {"", 1, false},
    {"", 1, false},
    {"Contenance", 1, false},
};

// A row whose alignment is that of its column.
class LigneAchat : public QTreeWidgetItem {
public:
    // The alignment is computed from the column on every request, so no cell stores it.
    QVariant data(int colonne, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return int(Alignement(colonne));
        return QTreeWidgetItem::data(colonne, role);
    }
};

} // namespace

QTreeWidgetItem* NouvelleLigne() { return new LigneAchat; }

// Out of range, a column has no title, width 1 and right alignment.
QString Titre(int c) { return c >= 0 && c < NbColonnesAchat ? QString::fromUtf8(Colonnes[c].titre) : QString(); }

int Largeur(int c) { return c >= 0 && c < NbColonnesAchat ? Colonnes[c].largeur : 1; }

Qt::Alignment Alignement(int c)
{
    const bool gauche = c >= 0 && c < NbColonnesAchat && Colonnes[c].gauche;
    return (gauche ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

void PoseColonnes(QTreeWidget* liste, int extra)
{
    // Columns past NbColonnesAchat are counted but get no title or width here.
    liste->setColumnCount(NbColonnesAchat + extra);
    QTreeWidgetItem* entete = liste->headerItem();
    for (int c = 0; c < NbColonnesAchat; ++c) {
        entete->setText(c, Titre(c));
        entete->setTextAlignment(c, Alignement(c));
    }
    // The cast picks the QTreeView overload, which sets the widths and hides the columns from
    // ColIndex on.
    PoseColonnes(static_cast<QTreeView*>(liste));
}

void PoseColonnes(QTreeView* liste)
{
    QHeaderView* h = liste->header();
    // This keeps the header from stretching its last section past the widths set below.
    h->setStretchLastSection(false);
    for (int c = 0; c < NbColonnesAchat; ++c) {
        if (c >= ColIndex) {
            liste->setColumnHidden(c, true);
            continue;
        }
        // The header's text stays readable whatever the font.
        liste->setColumnWidth(c, qMax(Largeur(c), h->sectionSizeHint(c)));
    }
}

QString Texte(const AchatLu::Achat& a, int c)
{
    switch (c) {
    case ColNom: return a.nom;
    case ColCru: return a.cru;
    case ColProprietaire: return a.proprietaire;
    case ColStock: return QString::number(a.stock);
    case ColDateAchat: return a.date;
    // trunc drops the fraction, and adding 0.0 turns -0.0 into 0: a count of -0.4 prints "0", not
    // "-0".
    case ColNbrAchat: return QString::number(std::trunc(a.nbAchat) + 0.0, 'f', 0);
    case ColPrixUnitaire: return TextePrixUnitaire(a.prixAchat, a.nbAchat);
    case ColMillesime: return QString::number(a.millesime);
    case ColIndex: return QString::number(a.index);
    case ColCote: return QString::number(a.cote);
    case ColContenance: return a.contenance;
    }
    return QString();
}

void Remplit(QTreeWidgetItem* l, const AchatLu::Achat& a)
{
    // The last column first: the row makes room for all its texts at once.
    for (int c = NbColonnesAchat - 1; c >= 0; --c)
        l->setText(c, Texte(a, c));
}

int ImageEtat(const QString& etat, int nb)
{
    // Any number from Robe::Nombre outside 0 to nb - 1 means no image, -1.
    const int n = Robe::Nombre(etat);
    return n >= 0 && n < nb ? n : -1;
}

int ImagesEtat::operator()(QByteArrayView etat)
{
    // Codes are compared as UTF-8 bytes against those already seen, in the order they were first
    // met.
    for (const auto& [code, image] : m_vus)
        if (code == etat)
            return image;
    const int image = ImageEtat(QString::fromUtf8(etat), m_nb);
    // A cellar kept with another tool may hold any text: past a few codes,
    // each is read anew.
    if (m_vus.size() < 16)
        m_vus.emplace_back(etat.toByteArray(), image);
    return image;
}

namespace {

// Rows measured whole in a column: those whose estimate is within this share
// of the widest.
constexpr double PartMesuree = 0.85;

// Orders by greater estimate first. As a heap comparator it keeps the smallest estimate at the
// front, so garde drops the narrowest; as a sort order it puts the widest first.
bool Plus(const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; }

} // namespace

void PlusLarges::Commence(int nbColonnes, const QFontMetrics* fm)
{
    // A negative column count gives none. Without metrics there are no columns and m_fm is reset,
    // so every estimator returns at once.
    m_colonnes.assign(fm ? size_t(qMax(nbColonnes, 0)) : 0, Colonne());
    if (!fm) {
        m_fm.reset();
        return;
    }
    // The advances of the first 256 characters, measured once a font.
    const QLocale locale;
    // The tables are rebuilt only when the metrics or the default locale differ from the last
    // call; m_autres is cleared with them because its advances belong to the old font.
    if (!m_fm || !(*m_fm == *fm) || m_locale != locale) {
        m_fm.emplace(*fm);
        m_locale = locale;
        m_autres.clear();
        for (int u = 0; u < 256; ++u)
            m_latin[u] = m_fm->horizontalAdvance(QChar(char16_t(u)));
        // Montant counts the locale's decimal point and minus sign by these two widths.
        m_virgule = m_fm->horizontalAdvance(locale.decimalPoint());
        m_moins = m_fm->horizontalAdvance(locale.negativeSign());
    }
}

int PlusLarges::avance(char32_t u)
{
    // Code points below 256 come from the table; the others of the first plane are measured once
    // and kept in m_autres.
    if (u < 256)
        return m_latin[u];
    // Beyond the first plane, a character stands for an average one.
    if (u > 0xFFFF)
        return m_fm->averageCharWidth();
    auto it = m_autres.constFind(u);
    if (it == m_autres.cend())
        it = m_autres.insert(u, m_fm->horizontalAdvance(QChar(char16_t(u))));
    return *it;
}

int PlusLarges::ascii(const char* debut, const char* fin)
{
    int s = 0;
    for (const char* p = debut; p != fin; ++p)
        s += m_latin[static_cast<unsigned char>(*p)];
    return s;
}

void PlusLarges::garde(Colonne& col, int ligne, int estime)
{
    // A zero or negative estimate is not kept. plusLarge follows the widest estimate of every row,
    // even rows later dropped from the heap, which holds at most MesuresMax pairs of estimate and
    // row.
    if (estime <= 0)
        return;
    col.plusLarge = qMax(col.plusLarge, estime);
    col.tas.emplace_back(estime, ligne);
    std::push_heap(col.tas.begin(), col.tas.end(), Plus);
    if (col.tas.size() > MesuresMax) {
        std::pop_heap(col.tas.begin(), col.tas.end(), Plus);
        col.tas.pop_back();
    }
}

void PlusLarges::Texte(int c, int ligne, QByteArrayView utf8, int extra)
{
    if (!m_fm)
        return;
    // The characters read from their UTF-8 sequences as they come.
    int s = extra;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* fin = p + utf8.size();
    // As an example, "é" as C3 A9 decodes to U+00E9 and takes its table width, and a four-byte
    // lead counts as one average character. A stray continuation byte, or a lead byte below F0
    // that ends the text, counts as the byte's own table entry.
    while (p < fin) {
        const unsigned char o = *p;
        if (o < 0x80) {
            s += m_latin[o];
            ++p;
            continue;
        }
        char32_t u = o;
        int n = 1;
        if (o >= 0xF0) {
            u = 0x10000;
            n = 4;
        } else if (o >= 0xE0 && fin - p >= 3) {
            u = char32_t(o & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | char32_t(p[2] & 0x3F);
            n = 3;
        } else if (o >= 0xC0 && fin - p >= 2) {
            u = char32_t(o & 0x1F) << 6 | char32_t(p[1] & 0x3F);
            n = 2;
        }
        s += avance(u);
        // The step is clamped to the bytes left, so p never passes fin.
        p += qMin<qsizetype>(n, fin - p);
    }
    propose(c, ligne, s);
}

void PlusLarges::Texte(int c, int ligne, QStringView texte, int extra)
{
    if (!m_fm)
        return;
    int s = extra;
    for (const QChar ch : texte)
        s += ch.isSurrogate() ? (ch.isHighSurrogate() ? avance(0x10000) : 0) : avance(ch.unicode());
    propose(c, ligne, s);
}

void PlusLarges::Entier(int c, int ligne, qint64 valeur)
{
    if (!m_fm)
        return;
    // Twenty-four characters hold any qint64 in decimal, sign included. For -42 the widths of '-',
    // '4' and '2' are summed from the table.
    char chiffres[24];
    const auto r = std::to_chars(std::begin(chiffres), std::end(chiffres), valeur);
    propose(c, ligne, ascii(chiffres, r.ptr));
}

void PlusLarges::Montant(int c, int ligne, double valeur)
{
    if (!m_fm || !std::isfinite(valeur))
        return;
    // The digits as C writes them; the separator and the sign are the
    // locale's.
    char chiffres[512];
    // Two fixed decimals: 1234.5 is written "1234.50" with no grouping, and a value too long for
    // the buffer is skipped.
    const auto r = std::to_chars(std::begin(chiffres), std::end(chiffres), valeur, std::chars_format::fixed, 2);
    if (r.ec != std::errc())
        return;
    int s = 0;
    for (const char* p = chiffres; p != r.ptr; ++p)
        s += *p == '.' ? m_virgule : *p == '-' ? m_moins : m_latin[static_cast<unsigned char>(*p)];
    propose(c, ligne, s);
}

std::vector<int> PlusLarges::Lignes(int c) const
{
    std::vector<int> lignes;
    // An unknown column gives no rows.
    if (c < 0 || size_t(c) >= m_colonnes.size())
        return lignes;
    const Colonne& col = m_colonnes[size_t(c)];
    // The heap is copied so that Lignes stays const. After sorting widest first, only rows within
    // PartMesuree of the widest are returned: with a widest of 200, those estimated at 170 or
    // more.
    std::vector<std::pair<int, int>> tas = col.tas;
    std::sort(tas.begin(), tas.end(), Plus);
    for (const auto& [estime, ligne] : tas)
        if (estime >= col.plusLarge * PartMesuree)
            lignes.push_back(ligne);
    return lignes;
}

void ElargitColonnes(QTreeView* liste, const PlusLarges& plusLarges, const std::function<int(int, int)>& largeur)
{
    const int nbColonnes = liste->model() ? liste->model()->columnCount() : 0;
    for (int c = 0; c < nbColonnes; ++c) {
        if (liste->isColumnHidden(c))
            continue;
        // Only the rows PlusLarges picked are measured, and a column is only widened, never
        // narrowed; hidden columns are skipped.
        int plusLarge = 0;
        for (const int ligne : plusLarges.Lignes(c))
            plusLarge = qMax(plusLarge, largeur(ligne, c));
        if (plusLarge > liste->columnWidth(c))
            liste->setColumnWidth(c, plusLarge);
    }
}

int LargeurTexte(const QTreeView* liste, const QString& texte, int colonne)
{
    // The width is the text's advance plus both focus-frame margins and 10 pixels. The name column
    // adds the icon width plus 4, or 20 without a valid icon size: 100 px of text with 1 px
    // margins gives 112, or 132 with a 16 px icon.
    int largeur = liste->fontMetrics().horizontalAdvance(texte)
        + 2 * liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 10;
    if (colonne == ColNom)
        largeur += liste->iconSize().isValid() ? liste->iconSize().width() + 4 : 20;
    return largeur;
}

ModeleAchats::ModeleAchats(QObject* parent) : ModeleCompact(NbColonnesAchat, Titre, Alignement, parent) {}

// Columns of the five texts, in their order in the blocks.
constexpr int ColonnesTextes[NbTextesAchat] = {ColNom, ColCru, ColProprietaire, ColDateAchat, ColContenance};

void ModeleAchats::Ajoute(const AchatLu::Ligne& a, int image)
{
    // textes must follow the order of ColonnesTextes: a row's block of rank r belongs to column
    // ColonnesTextes[r], which Texte maps back.
    const QByteArrayView textes[NbTextesAchat] = {a.Nom(), a.Cru(), a.Proprietaire(), a.Date(), a.Contenance()};
    // The bytes of all five texts are summed and passed to NouvelleLigne; when it returns false,
    // the purchase is not added.
    qsizetype octets = 0;
    for (const QByteArrayView t : textes)
        octets += t.size();
    EnrAchat l;
    if (!NouvelleLigne(image, octets, &l))
        return;
    // The row's number is the count before the append below, which is the index the row will get.
    const int ligne = int(m_lignes.size());
    for (int rang = 0; rang < NbTextesAchat; ++rang) {
        AjouteTexte(l, rang, textes[rang]);
        m_larges.Texte(ColonnesTextes[rang], ligne, textes[rang]);
    }
    l.stock = a.Stock();
    l.nbAchat = a.NbAchat();
    l.prixAchat = a.PrixAchat();
    l.millesime = a.Millesime();
    l.index = a.Index();
    l.cote = a.Cote();
    m_larges.Entier(ColStock, ligne, l.stock);
    // Only counts below 1e18 in size are estimated, so the truncated value fits a qint64; a zero
    // count gives no unit-price estimate, so there is no division by zero.
    if (std::abs(l.nbAchat) < 1e18)
        m_larges.Entier(ColNbrAchat, ligne, qint64(std::trunc(l.nbAchat)));
    if (l.nbAchat != 0)
        m_larges.Montant(ColPrixUnitaire, ligne, l.prixAchat / l.nbAchat);
    m_larges.Entier(ColMillesime, ligne, l.millesime);
    m_lignes.append(l);
}

void ModeleAchats::AjouteMessage(const QString& texte, int image)
{
    const QByteArray octets = texte.toUtf8();
    EnrAchat l;
    if (!NouvelleLigne(image, octets.size(), &l))
        return;
    AjouteTexte(l, 0, octets);
    // A message row's width is estimated in the name column from the QString itself.
    m_larges.Texte(ColNom, int(m_lignes.size()), QStringView(texte));
    l.message = true;
    m_lignes.append(l);
}

QString ModeleAchats::Texte(int ligne, int c) const
{
    if (ligne < 0 || ligne >= m_lignes.size())
        return QString();
    const EnrAchat& l = m_lignes.at(ligne);
    // A message row has text only in the name column.
    if (l.message)
        return c == ColNom ? TexteDe(l, 0) : QString();
    const auto* rang = std::find(std::begin(ColonnesTextes), std::end(ColonnesTextes), c);
    if (rang != std::end(ColonnesTextes))
        return TexteDe(l, int(rang - std::begin(ColonnesTextes)));
    // The number columns are rebuilt into an Achat, so they are formatted by the same Texte as the
    // QTreeWidget lists; the Achat's texts stay empty.
    AchatLu::Achat a;
    a.stock = l.stock;
    a.nbAchat = l.nbAchat;
    a.prixAchat = l.prixAchat;
    a.millesime = l.millesime;
    a.index = l.index;
    a.cote = l.cote;
    return ColonnesAchat::Texte(a, c);
}

} // namespace ColonnesAchat
