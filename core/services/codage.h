#pragma once

// The text code of a file that comes from outside (the companions' CSV
// files, the handheld exchange file), and the characters a line of it may
// hold. Qt Core only, so that the exchange file's fuzz target builds it on
// its own.
//
// A file that starts with the UTF-8 mark, or that holds one valid UTF-8
// sequence beyond ASCII, is read as UTF-8: a line of it with a sequence that
// is not UTF-8 is refused alone, the others are read as UTF-8. One of ASCII
// alone is read as ASCII; any other as Windows-1252, whose five undefined
// bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) are no characters. Control characters
// (C0, DEL, C1) have no place in a line in any code.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <memory>

namespace Codage {

inline constexpr char MarqueUtf8[] = "\xEF\xBB\xBF";
inline constexpr int TailleMarqueUtf8 = 3;

enum class Code { Ascii, Utf8, Windows1252, Utf16 };

bool EstControle(char16_t c);

// A UTF-8 sequence read byte after byte (its bytes may come in two pieces).
struct SequenceUtf8 {
    int attendus = 0;                      // bytes still to come
    unsigned char bas = 0x80, haut = 0xBF; // bounds of the next one
};

// The code of a file, decided over its bytes, given in pieces of any size in
// their order (the file is never held whole).
class Detection {
public:
    void Ajoute(QByteArrayView morceau);
    // After the last piece. Utf16: the file starts with a UTF-16 mark.
    Code Resultat() const;
    // The file starts with the UTF-8 mark (its first line starts after it).
    bool Marque() const;

private:
    QByteArray m_debut; // the first bytes, up to the mark's length
    bool m_ascii = true;
    bool m_utf8 = false; // one valid sequence of two bytes or more seen
    SequenceUtf8 m_sequence;
};

// Where the first sequence of bytes that is not UTF-8 starts, or -1.
qsizetype PremierNonUtf8(QByteArrayView octets);

// The Windows-1252 code page, read from Qt's converter of that name: the
// character of each byte (U+FFFD for the five undefined ones).
struct Page8Bits {
    bool valide = false;
    char16_t caractere[256];
    bool defini[256];
};
// The page of the converter named (tests: "" is "windows-1252", kept once).
std::shared_ptr<const Page8Bits> Page(const QByteArray& nom = {});

// The Windows-1252 byte of a character that a line may hold (defined in the
// code page, no control character); false when it has none.
bool Octet1252(char16_t c, char* octet);
// Every character of the text has one.
bool Tout1252(QStringView texte);

// What is wrong with a line's bytes.
struct Defaut {
    enum Genre {
        Aucun,
        Utf8Invalide,  // valeur: the first byte of a sequence that is not UTF-8, in a file read as UTF-8
        OctetIndefini, // valeur: a byte that is no character in Windows-1252
        Controle,      // valeur: the code of a control character
    };
    Genre genre = Aucun;
    unsigned valeur = 0;
};

// Decodes the lines of a file (line ends removed) in the code decided.
class Decodeur {
public:
    // nom8Bits: the converter of Windows-1252 ("" for its own name).
    explicit Decodeur(Code code, const QByteArray& nom8Bits = {});
    // False when the file needs the Windows-1252 converter and Qt has none.
    bool Valide() const;
    // The line's text (what it holds even when it is refused: U+FFFD for
    // what is no character), and the first fault found.
    Defaut Decode(QByteArrayView ligne, QString* texte);

private:
    Code m_code;
    std::shared_ptr<const Page8Bits> m_page;
    QStringDecoder m_utf8;
};

// "U+0009", "0x81": how a fault's value is written in a message.
QString Hexa(unsigned valeur, int chiffres);

} // namespace Codage
