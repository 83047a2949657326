#include "upgrade/lecturecsv.h"

#include <QFile>
#include <QStringDecoder>

namespace Csv {

namespace {

QByteArray& codage8Bits()
{
    static QByteArray c;
    return c;
}

const QByteArray MarqueUtf8("\xEF\xBB\xBF", 3);

// The lines of the bytes: CR, LF and CR LF each end one.
QList<QByteArray> decoupeLignes(const QByteArray& octets)
{
    QList<QByteArray> lignes;
    qsizetype debut = 0;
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

bool asciiSeulement(const QByteArray& octets)
{
    for (const char c : octets)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool utf8Valide(const QByteArray& octets)
{
    QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    [[maybe_unused]] const QString texte = d.decode(octets);
    return !d.hasError();
}

QString hexa(unsigned valeur, int chiffres)
{
    return QStringLiteral("%1").arg(valeur, chiffres, 16, QLatin1Char('0')).toUpper();
}

bool estControle(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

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
    QFile f(chemin);
    Lecture l;
    if (!f.open(QIODevice::ReadOnly)) {
        l.etat = Lecture::Illisible;
        return l;
    }
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        l.etat = Lecture::Illisible;
        return l;
    }
    return LitOctets(octets);
}

Lecture LitOctets(const QByteArray& octets)
{
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF"))
        return refus(1, QStringLiteral("le fichier est en UTF-16 ; il doit être en Windows-1252 ou en UTF-8."));
    const bool marque = octets.startsWith(MarqueUtf8);
    const QByteArray corps = marque ? octets.mid(MarqueUtf8.size()) : octets;
    const bool ascii = asciiSeulement(corps);
    Lecture l;
    l.utf8 = marque || (!ascii && utf8Valide(corps));

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QStringDecoder cp1252;
    if (!l.utf8 && !ascii) {
        const QByteArray nom = codage8Bits().isEmpty() ? QByteArrayLiteral("windows-1252") : codage8Bits();
        cp1252 = QStringDecoder(nom.constData());
        if (!cp1252.isValid()) {
            l.etat = Lecture::Convertisseur;
            return l;
        }
    }

    const QList<QByteArray> brutes = decoupeLignes(corps);
    for (int i = 0; i < brutes.size(); ++i) {
        const QByteArray& brute = brutes.at(i);
        QString texte;
        if (l.utf8) {
            texte = utf8.decode(brute);
            if (utf8.hasError())
                return refus(i + 1, QStringLiteral("elle n'est pas en UTF-8, alors que le fichier commence par la "
                                                   "marque UTF-8."));
        } else if (ascii) {
            texte = QString::fromLatin1(brute);
        } else {
            for (const char c : brute) {
                const auto o = static_cast<unsigned char>(c);
                if (o == 0x81 || o == 0x8D || o == 0x8F || o == 0x90 || o == 0x9D)
                    return refus(i + 1, QStringLiteral("l'octet 0x%1 n'est pas un caractère en Windows-1252 (le "
                                                       "fichier n'est ni en Windows-1252 ni en UTF-8).")
                                            .arg(hexa(o, 2)));
            }
            texte = cp1252.decode(brute);
        }
        for (const QChar c : texte)
            if (estControle(c.unicode()))
                return refus(i + 1, QStringLiteral("elle contient le caractère de contrôle U+%1.").arg(hexa(c.unicode(), 4)));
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
        if (i == n) {
            // A ";" ends the line: an empty last piece.
            morceaux << QString();
            entreGuillemets << false;
            break;
        }
    }

    // A ";" after the last field, where the file has or may have one.
    qsizetype compte = morceaux.size();
    const bool pointVirguleFinal = compte > 1 && morceaux.constLast().isEmpty() && !entreGuillemets.constLast();
    if (forme.fin != Forme::Rien && pointVirguleFinal && compte == forme.champs + 1)
        --compte;
    else if (forme.fin == Forme::PointVirgule && compte == forme.champs) {
        *raison = QStringLiteral("elle doit finir par « ; » après son dernier champ.");
        return false;
    }
    if (compte != forme.champs) {
        if (forme.fin != Forme::Rien && pointVirguleFinal)
            --compte;
        *raison = forme.champs == 1
                      ? QStringLiteral("elle doit compter un seul champ, elle en a %1.").arg(compte)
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
