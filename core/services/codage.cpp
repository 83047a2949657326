/*
 * Decides a file's text code from its bytes as they arrive, then decodes each line and reports its
 * first fault. Detection and PremierNonUtf8 run bytes through the same UTF-8 state machine,
 * premierOctet and avance. Decodeur decodes with Qt's UTF-8 decoder, a byte table from
 * construitPage, or Latin-1. Octet1252 and Tout1252 read a reverse table built once from the
 * shared Windows-1252 page.
 */
#include "core/services/codage.h"

#include <algorithm>
#include <array>

namespace Codage {

namespace {

constexpr unsigned char Indefinis[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// Decodes each byte alone with Qt's converter of that name; when Qt has none, every byte is
// undefined and maps to U+FFFD. A byte is defined only outside Indefinis and when it gives exactly
// one UTF-16 unit other than U+FFFD.
std::shared_ptr<Page8Bits> construitPage(const QByteArray& nom)
{
    auto p = std::make_shared<Page8Bits>();
    QStringDecoder decodeur(nom.constData());
    p->valide = decodeur.isValid();
    for (int b = 0; b < 256; ++b) {
        const char octet = char(b);
        const QString c = p->valide ? decodeur.decode(QByteArrayView(&octet, 1)) : QString();
        const bool indefini = std::find(std::begin(Indefinis), std::end(Indefinis), b) != std::end(Indefinis);
        p->defini[b] = !indefini && c.size() == 1 && c.at(0) != QChar::ReplacementCharacter;
        p->caractere[b] = p->defini[b] ? c.at(0).unicode() : char16_t(QChar::ReplacementCharacter);
    }
    return p;
}

// The byte of each character a line may hold in Windows-1252 (0: none).
struct Inverse {
    std::array<unsigned char, 65536> octet{};
};

const Inverse& inverse()
{
    static const std::unique_ptr<Inverse> inv = [] {
        auto i = std::make_unique<Inverse>();
        const auto page = Page();
        // Starting at 0x20 and skipping control characters keeps byte 0 out of the table, so a
        // zero entry means no byte. Surrogate halves stay zero, so a character outside the BMP has
        // none.
        for (int b = 0x20; b < 256; ++b)
            if (page->defini[b] && !EstControle(page->caractere[b]))
                i->octet[page->caractere[b]] = static_cast<unsigned char>(b);
        return i;
    }();
    return *inv;
}

// What one more byte makes of the UTF-8 sequence under way (RFC 3629: no
// overlong form, no surrogate, nothing above U+10FFFF).
enum class Pas {
    Ascii,    // a byte alone
    Debut,    // the first byte of a sequence
    Milieu,   // a byte inside a sequence, more to come
    Complete, // the last byte of a sequence of two bytes or more
    Rompue,   // the sequence under way is broken (this byte starts anew)
    Invalide, // a byte that starts no sequence
};

// Sets how many continuation bytes are expected and the bounds of the next one. 0xC0, 0xC1 and
// 0xF5 upward start nothing, and 0xE0, 0xED, 0xF0 and 0xF4 narrow only the second byte's range.
Pas premierOctet(SequenceUtf8& s, unsigned char o)
{
    s.bas = 0x80;
    s.haut = 0xBF;
    if (o < 0x80)
        return Pas::Ascii;
    if (o >= 0xC2 && o <= 0xDF)
        s.attendus = 1;
    else if (o >= 0xE0 && o <= 0xEF) {
        s.attendus = 2;
        if (o == 0xE0)
            s.bas = 0xA0; // below: an overlong form
        else if (o == 0xED)
            s.haut = 0x9F; // above: a surrogate
    } else if (o >= 0xF0 && o <= 0xF4) {
        s.attendus = 3;
        if (o == 0xF0)
            s.bas = 0x90;
        else if (o == 0xF4)
            s.haut = 0x8F; // above: beyond U+10FFFF
    } else
        return Pas::Invalide;
    return Pas::Debut;
}

Pas avance(SequenceUtf8& s, unsigned char o)
{
    if (s.attendus == 0)
        return premierOctet(s, o);
    // A byte out of bounds breaks the sequence and is read again as a new start. In E0 9F, 9F is
    // below 0xA0 and gives Rompue.
    if (o < s.bas || o > s.haut) {
        s.attendus = 0;
        premierOctet(s, o);
        return Pas::Rompue;
    }
    s.bas = 0x80;
    s.haut = 0xBF;
    return --s.attendus == 0 ? Pas::Complete : Pas::Milieu;
}

Defaut premierControle(const QString& texte)
{
    for (const QChar c : texte)
        if (EstControle(c.unicode()))
            return {Defaut::Controle, c.unicode()};
    return {};
}

} // namespace

bool EstControle(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// m_sequence lives across calls, so a sequence split between two pieces is still followed.
void Detection::Ajoute(QByteArrayView morceau)
{
    if (m_debut.size() < TailleMarqueUtf8)
        m_debut.append(morceau.first(std::min<qsizetype>(morceau.size(), TailleMarqueUtf8 - m_debut.size())));
    // One valid sequence decides: the bytes after it are not looked at.
    for (qsizetype i = 0; i < morceau.size() && !m_utf8; ++i) {
        const auto o = static_cast<unsigned char>(morceau[i]);
        if (o < 0x80 && m_sequence.attendus == 0)
            continue; // ASCII between sequences: nothing to follow
        if (o >= 0x80)
            m_ascii = false;
        m_utf8 = avance(m_sequence, o) == Pas::Complete;
    }
}

Code Detection::Resultat() const
{
    // UTF-16 marks are checked first. ASCII needs no byte at or above 0x80 among those scanned.
    if (m_debut.startsWith("\xFF\xFE") || m_debut.startsWith("\xFE\xFF"))
        return Code::Utf16;
    if (Marque() || m_utf8)
        return Code::Utf8;
    return m_ascii ? Code::Ascii : Code::Windows1252;
}

// For a broken or cut sequence the index is that of its lead byte; for a byte that starts none,
// its own index. 41 C3 gives 1, and so does 41 80.
qsizetype PremierNonUtf8(QByteArrayView octets)
{
    SequenceUtf8 s;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < octets.size(); ++i) {
        switch (avance(s, static_cast<unsigned char>(octets[i]))) {
        case Pas::Debut: debut = i; break;
        case Pas::Rompue: return debut;
        case Pas::Invalide: return i;
        case Pas::Ascii:
        case Pas::Milieu:
        case Pas::Complete: break;
        }
    }
    // A sequence cut by the end of the line.
    return s.attendus > 0 ? debut : -1;
}

bool Detection::Marque() const { return m_debut == QByteArrayView(MarqueUtf8, TailleMarqueUtf8); }

// "" and "windows-1252" share one page built on first use; any other name builds a new page on
// each call.
std::shared_ptr<const Page8Bits> Page(const QByteArray& nom)
{
    if (!nom.isEmpty() && nom != "windows-1252")
        return construitPage(nom);
    static const std::shared_ptr<const Page8Bits> page = construitPage("windows-1252");
    return page;
}

bool Octet1252(char16_t c, char* octet)
{
    const unsigned char b = inverse().octet[c];
    if (b == 0)
        return false;
    *octet = char(b);
    return true;
}

bool Tout1252(QStringView texte)
{
    const Inverse& inv = inverse();
    for (const QChar c : texte)
        if (inv.octet[c.unicode()] == 0)
            return false;
    return true;
}

Decodeur::Decodeur(Code code, const QByteArray& nom8Bits)
    : m_code(code),
      m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
{
    if (code == Code::Windows1252)
        m_page = Page(nom8Bits);
}

bool Decodeur::Valide() const { return m_code != Code::Windows1252 || m_page->valide; }

Defaut Decodeur::Decode(QByteArrayView ligne, QString* texte)
{
    switch (m_code) {
    case Code::Utf8: {
        // The decoder is stateless and reset, so no fault carries from one line to the next. The
        // fault's value is 0 when the scan finds no bad sequence.
        m_utf8.resetState();
        *texte = m_utf8.decode(ligne);
        if (m_utf8.hasError()) {
            const qsizetype i = PremierNonUtf8(ligne);
            return {Defaut::Utf8Invalide, i < 0 ? 0u : static_cast<unsigned char>(ligne[i])};
        }
        return premierControle(*texte);
    }
    case Code::Windows1252: {
        // One UTF-16 unit per byte, written into the resized string. An undefined byte is reported
        // before any control character.
        texte->resize(ligne.size());
        char16_t* d = reinterpret_cast<char16_t*>(texte->data());
        Defaut defaut;
        for (const char c : ligne) {
            const auto o = static_cast<unsigned char>(c);
            *d++ = m_page->caractere[o];
            if (!m_page->defini[o] && defaut.genre == Defaut::Aucun)
                defaut = {Defaut::OctetIndefini, o};
        }
        return defaut.genre != Defaut::Aucun ? defaut : premierControle(*texte);
    }
    case Code::Ascii:
    case Code::Utf16: break;
    }
    *texte = QString::fromLatin1(ligne);
    return premierControle(*texte);
}

QString Hexa(unsigned valeur, int chiffres)
{
    // Hexa(0x81, 2) gives "81" and Hexa(9, 4) gives "0009"; no prefix is added here.
    return QStringLiteral("%1").arg(valeur, chiffres, 16, QLatin1Char('0')).toUpper();
}

} // namespace Codage
