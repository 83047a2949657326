/*
 * Reads a data file whole, turns it into checked lines of text, and splits a single line into its
 * fields. LitFichier opens the file with a size limit and reads it in pieces. LitOctets detects
 * the encoding, strips a UTF-8 mark, cuts the bytes into lines and decodes each line, stopping at
 * the first faulty one with its number and reason. Champs is called later, line by line, and
 * checks the field count, the quotes and the final semicolon against a Forme. The 8-bit encoding
 * name set by FixeCodage8Bits is kept for the whole process and passed to every decoder.
 */
#include "upgrade/lecturecsv.h"

#include "core/services/codage.h"
#include "core/services/fichiers.h"

#include <QFile>

namespace Csv {

namespace {

QByteArray& codage8Bits()
{
    // Empty until FixeCodage8Bits sets it; being a function-local static, it exists from its first
    // use.
    static QByteArray c;
    return c;
}

// The lines of the bytes: CR, LF and CR LF each end one.
QList<QByteArray> decoupeLignes(const QByteArray& octets)
{
    QList<QByteArray> lignes;
    qsizetype debut = 0;
    // Example: the bytes a CR LF b LF LF c give the lines "a", "b", "" and "c". A CR followed by
    // LF counts as one line end, and a lone CR or LF counts as one each.
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const char c = octets.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lignes << octets.mid(debut, i - debut);
        if (c == '\r' && i + 1 < octets.size() && octets.at(i + 1) == '\n')
            ++i;
        debut = i + 1;
    }
    // The line end of the last line makes no line of its own.
    if (debut < octets.size())
        lignes << octets.mid(debut);
    return lignes;
}

// A failed reading: only the state, the line and the reason are filled in, and the list of lines
// stays empty.
Lecture refus(int ligne, const QString& raison)
{
    Lecture l;
    l.etat = Lecture::Refusee;
    l.ligne = ligne;
    l.raison = raison;
    return l;
}

} // namespace

void FixeCodage8Bits(const QByteArray& nom) { codage8Bits() = nom; }

Lecture LitFichier(const QString& chemin)
{
    QFile f;
    Lecture l;
    switch (Fichiers::OuvreEnLecture(f, chemin, TailleMax, &l.taille)) {
    case Fichiers::Refus::Aucun: break;
    case Fichiers::Refus::PasOrdinaire: l.etat = Lecture::PasOrdinaire; return l;
    case Fichiers::Refus::TropGros: l.etat = Lecture::TropGros; return l;
    case Fichiers::Refus::Absent:
    case Fichiers::Refus::Dossier:
    case Fichiers::Refus::Illisible: l.etat = Lecture::Illisible; return l;
    }
    // Never more than the limit, even of a file that grows while it is read.
    QByteArray octets;
    for (;;) {
        const QByteArray morceau = f.read(64 * 1024);
        // The error is checked before the empty piece, so that a failed read is not mistaken for
        // the end of the file.
        if (f.error() != QFileDevice::NoError) {
            l.etat = Lecture::Illisible;
            return l;
        }
        if (morceau.isEmpty())
            break;
        octets += morceau;
        if (octets.size() > TailleMax) {
            l.etat = Lecture::TropGros;
            // The size reported is the number of bytes read so far, already over the limit; it
            // replaces the size given at the open.
            l.taille = octets.size();
            return l;
        }
    }
    return LitOctets(octets);
}

Lecture LitOctets(const QByteArray& octets)
{
    Codage::Detection detection;
    detection.Ajoute(octets);
    const Codage::Code code = detection.Resultat();
    if (code == Codage::Code::Utf16)
        return refus(1, QStringLiteral("le fichier est en UTF-16 ; il doit être en Windows-1252 ou en UTF-8."));
    Lecture l;
    l.utf8 = code == Codage::Code::Utf8;
    Codage::Decodeur decodeur(code, codage8Bits());
    if (!decodeur.Valide()) {
        l.etat = Lecture::Convertisseur;
        return l;
    }

    // The UTF-8 mark, when there is one, is cut off before the split, so it never reaches the text
    // of the first line.
    const QList<QByteArray> brutes = decoupeLignes(detection.Marque() ? octets.mid(Codage::TailleMarqueUtf8) : octets);
    for (int i = 0; i < brutes.size(); ++i) {
        QString texte;
        // Decoding goes line by line, and the first fault ends the reading with that line's
        // number, counted from 1.
        const Codage::Defaut d = decodeur.Decode(brutes.at(i), &texte);
        switch (d.genre) {
        case Codage::Defaut::Aucun: break;
        case Codage::Defaut::Utf8Invalide:
            return refus(i + 1,
                         QStringLiteral("la suite d'octets qui commence par 0x%1 n'est pas de l'UTF-8, alors "
                                        "que le fichier est en UTF-8 (%2).")
                             .arg(Codage::Hexa(d.valeur, 2),
                                  detection.Marque() ? QStringLiteral("il commence par la marque UTF-8")
                                                     : QStringLiteral("il contient des caractères UTF-8")));
        case Codage::Defaut::OctetIndefini:
            return refus(i + 1,
                         QStringLiteral("l'octet 0x%1 n'est pas un caractère en Windows-1252 (le "
                                        "fichier n'est ni en Windows-1252 ni en UTF-8).")
                             .arg(Codage::Hexa(d.valeur, 2)));
        case Codage::Defaut::Controle:
            return refus(i + 1,
                         QStringLiteral("elle contient le caractère de contrôle U+%1.").arg(Codage::Hexa(d.valeur, 4)));
        }
        l.lignes << texte;
    }
    return l;
}

bool Champs(const QString& ligne, const Forme& forme, QStringList* champs, QString* raison)
{
    if (ligne.isEmpty()) {
        *raison = QStringLiteral("la ligne est vide.");
        return false;
    }
    // The pieces between the ";", quotes taken off those that have them.
    QStringList morceaux;
    QList<bool> entreGuillemets;
    qsizetype i = 0;
    const qsizetype n = ligne.size();
    for (;;) {
        const int numero = int(morceaux.size()) + 1;
        // A field that starts with a quote ends at the next quote, which must be followed by ";"
        // or by the end of the line. So "ab"c is refused as text after the closing quote, and
        // "a""b" is refused as a field that contains a quote.
        if (i < n && ligne.at(i) == QLatin1Char('"')) {
            const qsizetype fin = ligne.indexOf(QLatin1Char('"'), i + 1);
            if (fin < 0) {
                *raison = QStringLiteral("le guillemet qui ouvre le champ %1 n'est pas fermé.").arg(numero);
                return false;
            }
            morceaux << ligne.mid(i + 1, fin - i - 1);
            entreGuillemets << true;
            i = fin + 1;
            if (i < n && ligne.at(i) != QLatin1Char(';')) {
                *raison = ligne.at(i) == QLatin1Char('"')
                    ? QStringLiteral("le champ %1 contient un guillemet.").arg(numero)
                    : QStringLiteral("du texte suit le guillemet qui ferme le champ %1.").arg(numero);
                return false;
            }
        } else {
            qsizetype fin = ligne.indexOf(QLatin1Char(';'), i);
            if (fin < 0)
                fin = n;
            const QString morceau = ligne.mid(i, fin - i);
            // An unquoted field may hold no quote at all; the message depends on whether the form
            // expects quotes.
            if (morceau.contains(QLatin1Char('"'))) {
                *raison = forme.guillemets ? QStringLiteral("le champ %1 contient un guillemet sans être entre "
                                                            "guillemets.")
                                                 .arg(numero)
                                           : QStringLiteral("le champ %1 contient un guillemet ; ce fichier n'en a "
                                                            "pas.")
                                                 .arg(numero);
                return false;
            }
            morceaux << morceau;
            entreGuillemets << false;
            i = fin;
        }
        if (i >= n)
            break;
        ++i; // the ";"
        // The ";" was the last character, which makes an empty, unquoted last piece: "a;b;" gives
        // three pieces.
        if (i == n) {
            // A ";" ends the line: an empty last piece.
            morceaux << QString();
            entreGuillemets << false;
            break;
        }
    }

    // A ";" after the last field, where the file has or may have one.
    qsizetype compte = morceaux.size();
    // A trailing ";" shows up as an empty, unquoted last piece; a quoted "" at the end is a real
    // field, not a final semicolon.
    const bool pointVirguleFinal = compte > 1 && morceaux.constLast().isEmpty() && !entreGuillemets.constLast();
    // Example with champs = 2: "a;b;" gives three pieces, counted as 2 when the form allows a
    // final ";". When fin is PointVirgule, "a;b" is refused because that final ";" is missing.
    if (forme.fin != Forme::Rien && pointVirguleFinal && compte == forme.champs + 1)
        --compte;
    else if (forme.fin == Forme::PointVirgule && compte == forme.champs) {
        *raison = QStringLiteral("elle doit finir par « ; » après son dernier champ.");
        return false;
    }
    if (compte != forme.champs) {
        // The count in the message leaves out a final ";" that the form allows: "a;b;c;" checked
        // against 2 fields reports 3.
        if (forme.fin != Forme::Rien && pointVirguleFinal)
            --compte;
        *raison = forme.champs == 1 ? QStringLiteral("elle doit compter un seul champ, elle en a %1.").arg(compte)
                                    : QStringLiteral("elle doit compter %1 champs séparés par « ; », elle en a %2.")
                                          .arg(forme.champs)
                                          .arg(compte);
        return false;
    }
    for (int k = 0; k < compte; ++k) {
        if (forme.guillemets && !entreGuillemets.at(k)) {
            *raison = QStringLiteral("le champ %1 doit être entre guillemets.").arg(k + 1);
            return false;
        }
        if (!forme.guillemets && entreGuillemets.at(k)) {
            *raison = QStringLiteral("le champ %1 ne doit pas être entre guillemets.").arg(k + 1);
            return false;
        }
        if (forme.guillemets && morceaux.at(k).isEmpty()) {
            *raison = QStringLiteral("le champ %1 est vide.").arg(k + 1);
            return false;
        }
    }
    *champs = morceaux.mid(0, compte);
    return true;
}

} // namespace Csv
