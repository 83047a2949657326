#include "calculator/formule.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

std::string g_Erreur;         // the last error text
double g_Variables[256] = {}; // one per character code; only x is ever set

// Character classes of the C locale, on the byte as an unsigned char.
bool estLettre(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool estMinuscule(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool estChiffre(unsigned char c) { return c >= '0' && c <= '9'; }
bool estBlanc(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool estCarNom(unsigned char c) { return estLettre(c) || estChiffre(c) || c == '_'; }

double fExp(const double* a) { return std::exp(a[0]); }
double fLn(const double* a) { return std::log(a[0]); }
double fSin(const double* a) { return std::sin(a[0]); }
double fCos(const double* a) { return std::cos(a[0]); }
double fTan(const double* a) { return std::tan(a[0]); }
double fAsin(const double* a) { return std::asin(a[0]); }
double fAcos(const double* a) { return std::acos(a[0]); }
double fAtan(const double* a) { return std::atan(a[0]); }
double fAbs(const double* a) { return std::fabs(a[0]); }
double fRac(const double* a) { return std::sqrt(a[0]); }
double fPi(const double*) { return 3.141592653589793; }

// The value of a decimal literal already checked against the grammar
// (digits, an optional point and fraction, an optional exponent). Like the C
// library's conversion, a literal beyond the range of a double gives an
// infinity or 0 and leaves ERANGE in errno.
double litNombre(std::string_view s)
{
    // A form from_chars reads in every case: "0" before a lone fraction, no
    // point without a fraction after it.
    std::string n;
    n.reserve(s.size() + 1);
    size_t i = 0;
    while (i < s.size() && estChiffre(static_cast<unsigned char>(s[i])))
        ++i;
    const size_t nbEntiers = i;
    if (nbEntiers == 0)
        n += '0';
    n.append(s.substr(0, i));
    size_t finFraction = i;
    if (i < s.size() && s[i] == '.') {
        finFraction = i + 1;
        while (finFraction < s.size() && estChiffre(static_cast<unsigned char>(s[finFraction])))
            ++finFraction;
        if (finFraction > i + 1)
            n.append(s.substr(i, finFraction - i));
    }
    n.append(s.substr(finFraction));

    double v = 0;
    const auto [fin, ec] = std::from_chars(n.data(), n.data() + n.size(), v, std::chars_format::general);
    if (ec == std::errc() && fin == n.data() + n.size())
        return v;

    // Out of range: the order of magnitude tells an overflow from an
    // underflow. Magnitude = place of the first significant digit + exponent.
    long long ordre = 0;
    bool trouve = false;
    long long place = static_cast<long long>(nbEntiers);
    for (size_t k = 0; k < finFraction && !trouve; ++k) {
        const char c = s[k];
        if (c == '.')
            continue;
        if (c != '0') {
            trouve = true;
            ordre = place;
        }
        --place;
    }
    if (!trouve)
        return 0.0;
    long long exposant = 0;
    bool negatif = false;
    size_t k = finFraction;
    if (k < s.size() && s[k] == 'E') {
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            negatif = s[k++] == '-';
        for (; k < s.size(); ++k)
            if (exposant < 1000000)
                exposant = exposant * 10 + (s[k] - '0');
    }
    ordre += negatif ? -exposant : exposant;
    errno = ERANGE;
    return ordre > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// One compilation: the text, the code and constants under construction, the
// place of the first fault and the parser's depth.
class Compilateur {
public:
    Compilateur(const std::string& texte, Formule& f) : t(texte), code(f.code), constantes(f.constantes) {}

    bool Compile(int debut, int fin);
    int position = -1;

private:
    bool echec(const char* texte, int pos)
    {
        if (g_Erreur.empty()) {
            g_Erreur = texte;
            position = pos;
        }
        return false;
    }
    unsigned char c(int i) const { return static_cast<unsigned char>(t[static_cast<size_t>(i)]); }
    std::vector<int> operateurs(int debut, int fin, unsigned char a, unsigned char b) const;
    bool chaine(int debut, int fin, const std::vector<int>& places, size_t depart);
    bool replie(size_t depart, int n, int pos);
    bool estNombre(int b, int e) const;
    bool compileCorps(int debut, int fin);

    const std::string& t;
    std::vector<unsigned char>& code;
    std::vector<double>& constantes;
    int profondeur = 0;
};

bool Compilateur::estNombre(int b, int e) const
{
    int i = b;
    int chiffres = 0;
    while (i < e && estChiffre(c(i)))
        ++i, ++chiffres;
    if (i < e && c(i) == '.') {
        ++i;
        while (i < e && estChiffre(c(i)))
            ++i, ++chiffres;
    }
    if (chiffres == 0)
        return false;
    if (i < e && c(i) == 'E') {
        ++i;
        if (i < e && (c(i) == '+' || c(i) == '-'))
            ++i;
        int exposant = 0;
        while (i < e && estChiffre(c(i)))
            ++i, ++exposant;
        if (exposant == 0)
            return false;
    }
    return i == e;
}

// The places of the operators a or b outside parentheses, left to right.
// A "+" or "-" is no operator as the sign of an exponent (right after "E"),
// nor a "-" that opens the range (a sign).
std::vector<int> Compilateur::operateurs(int debut, int fin, unsigned char a, unsigned char b) const
{
    std::vector<int> places;
    const bool additif = a == '+' || a == '-';
    int niveau = 0;
    for (int i = debut; i < fin; ++i) {
        const unsigned char k = c(i);
        if (k == '(') {
            ++niveau;
        } else if (k == ')') {
            --niveau;
        } else if (niveau == 0 && (k == a || k == b)) {
            if (additif && ((i == debut && k == '-') || (i > debut && c(i - 1) == 'E')))
                continue;
            places.push_back(i);
        }
    }
    return places;
}

// A chain of operators of one level, read in one loop: the first operand,
// then each operator's right operand followed by the operator, so that
// a-b-c is (a-b)-c. The same code as splitting at the rightmost operator
// and compiling the left part again, without a level of nesting for each
// operator.
bool Compilateur::chaine(int debut, int fin, const std::vector<int>& places, size_t depart)
{
    if (!Compile(debut, places.front()))
        return false;
    for (size_t k = 0; k < places.size(); ++k) {
        const int i = places[k];
        const int finOperande = k + 1 < places.size() ? places[k + 1] : fin;
        if (!Compile(i + 1, finOperande))
            return false;
        code.push_back(c(i));
        if (!replie(depart, 2, debut))
            return false;
    }
    return true;
}

// Replaces the code appended since depart by one constant when it is n
// constants followed by an operator or a call that may be folded.
bool Compilateur::replie(size_t depart, int n, int pos)
{
    if (!g_Erreur.empty())
        return false;
    const size_t longueur = code.size() - depart;
    const size_t corps = 2 * static_cast<size_t>(n);
    if (longueur < corps + 1)
        return true;
    const unsigned char op = code[depart + corps];
    if (op == 'F') {
        if (longueur != corps + 2 || TableFonctions[code[depart + corps + 1]].sansRepliage)
            return true;
    } else if (longueur != corps + 1) {
        return true;
    }
    for (int k = 0; k < n; ++k) {
        // The last n constants stored, in order.
        const size_t attendu = constantes.size() - static_cast<size_t>(n) + static_cast<size_t>(k);
        if (code[depart + 2 * k] != 'D' || code[depart + 2 * k + 1] != attendu)
            return true;
    }
    if (n == 0 && constantes.size() >= static_cast<size_t>(MaxConstantes))
        return echec("Trop de constantes", pos);
    std::vector<unsigned char> morceau(code.begin() + static_cast<std::ptrdiff_t>(depart), code.end());
    morceau.push_back(0);
    const double v = EvalueFormule(morceau.data(), morceau.size(), constantes.data(), constantes.size());
    if (!g_Erreur.empty())
        return false;
    constantes.resize(constantes.size() - static_cast<size_t>(n));
    constantes.push_back(v);
    code.resize(depart);
    code.push_back('D');
    code.push_back(static_cast<unsigned char>(constantes.size() - 1));
    return true;
}

bool Compilateur::Compile(int debut, int fin)
{
    // Each step nests at most one level; a cap keeps any text within the
    // stack.
    if (profondeur >= ProfondeurMax)
        return echec("formule trop imbriquée", debut);
    ++profondeur;
    const bool ok = compileCorps(debut, fin);
    --profondeur;
    return ok;
}

bool Compilateur::compileCorps(int debut, int fin)
{
    const size_t depart = code.size();

    // 1. An empty operand.
    if (debut >= fin)
        return echec("operande ?", debut);

    // 2. Parentheses balance.
    int ouvertes = 0;
    for (int i = debut; i < fin; ++i) {
        if (c(i) == '(') {
            ++ouvertes;
        } else if (c(i) == ')' && --ouvertes < 0) {
            return echec("Vérifiez parentheses", i);
        }
    }
    if (ouvertes > 0)
        return echec("Vérifiez parentheses", fin - 1);

    // 3. Addition and subtraction, left-associative.
    if (const std::vector<int> p = operateurs(debut, fin, '+', '-'); !p.empty())
        return chaine(debut, fin, p, depart);

    // 4. Multiplication and division.
    if (const std::vector<int> p = operateurs(debut, fin, '*', '/'); !p.empty())
        return chaine(debut, fin, p, depart);

    // 5. A sign.
    if (c(debut) == '-') {
        if (!Compile(debut + 1, fin))
            return false;
        code.push_back('M');
        return replie(depart, 1, debut);
    }

    // 6. Power, left-associative too.
    if (const std::vector<int> p = operateurs(debut, fin, '^', '^'); !p.empty())
        return chaine(debut, fin, p, depart);

    // 7. Blanks around.
    int b = debut;
    int e = fin;
    while (b < e && estBlanc(c(b)))
        ++b;
    while (e > b && estBlanc(c(e - 1)))
        --e;
    if (b == e)
        return echec("erreur de syntaxe", debut);

    // 8. A formula in parentheses.
    if (e - b >= 2 && c(b) == '(' && c(e - 1) == ')')
        return Compile(b + 1, e - 1);

    // 9. A variable.
    if (e - b == 1 && estMinuscule(c(b))) {
        code.push_back('V');
        code.push_back(c(b));
        return true;
    }

    // 10. A number.
    if (estNombre(b, e)) {
        if (constantes.size() >= static_cast<size_t>(MaxConstantes))
            return echec("Trop de constantes", b);
        constantes.push_back(litNombre(std::string_view(t).substr(static_cast<size_t>(b), static_cast<size_t>(e - b))));
        code.push_back('D');
        code.push_back(static_cast<unsigned char>(constantes.size() - 1));
        return true;
    }

    // 11. A function call.
    if (estLettre(c(b)) || c(b) == '_') {
        int finNom = b + 1;
        while (finNom < e && estCarNom(c(finNom)))
            ++finNom;
        const std::string_view nom =
            std::string_view(t).substr(static_cast<size_t>(b), static_cast<size_t>(finNom - b));
        int ligne = -1;
        for (int r = 0; TableFonctions[r].routine; ++r) {
            if (nom == TableFonctions[r].nom) {
                ligne = r;
                break;
            }
        }
        if (ligne < 0)
            return echec("fonction inconnue", b);
        if (finNom >= e || c(finNom) != '(' || c(e - 1) != ')')
            return echec("syntaxe de fonction foireuse", finNom);
        const int dedans = finNom + 1;
        const int ferme = e - 1;
        const int n = TableFonctions[ligne].nbArguments;
        if (n == 0) {
            for (int i = dedans; i < ferme; ++i)
                if (!estBlanc(c(i)))
                    return echec("trop de parametres", dedans);
        } else {
            // The arguments, cut at each "," outside parentheses.
            std::vector<std::pair<int, int>> morceaux;
            int debutMorceau = dedans;
            int prof = 0;
            for (int i = dedans; i < ferme; ++i) {
                if (c(i) == '(')
                    ++prof;
                else if (c(i) == ')')
                    --prof;
                else if (c(i) == ',' && prof == 0) {
                    morceaux.emplace_back(debutMorceau, i);
                    debutMorceau = i + 1;
                }
            }
            morceaux.emplace_back(debutMorceau, ferme);
            if (static_cast<int>(morceaux.size()) < n)
                return echec("trop de parametres", ferme - 1);
            if (static_cast<int>(morceaux.size()) > n)
                return echec("trop de parametres", morceaux[static_cast<size_t>(n)].first);
            for (const auto& [d, f] : morceaux)
                if (!Compile(d, f))
                    return false;
        }
        code.push_back('F');
        code.push_back(static_cast<unsigned char>(ligne));
        return replie(depart, n, b);
    }

    // 12. Anything else.
    return echec("erreur de syntaxe", b);
}

// The upper estimate of the code's size, from the text alone.
size_t estimation(const std::string& t)
{
    const size_t n = t.size();
    auto at = [&](size_t i) { return static_cast<unsigned char>(t[i]); };
    size_t total = 4;
    // Runs of letters: a call (followed by "(") or a name.
    for (size_t i = 0; i < n;) {
        if (!estLettre(at(i))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && estLettre(at(j)))
            ++j;
        if (at(j - 1) != 'E')
            total += (j < n && at(j) == '(') ? 9 : 2;
        i = j;
    }
    // Runs of number characters.
    for (size_t i = 0; i < n;) {
        auto estCarNombre = [&](size_t k) {
            const unsigned char c = at(k);
            return estChiffre(c) || c == '.' || c == 'E' || ((c == '+' || c == '-') && k > 0 && at(k - 1) == 'E');
        };
        if (!estCarNombre(i)) {
            ++i;
            continue;
        }
        while (i < n && estCarNombre(i))
            ++i;
        total += 9;
    }
    // Operators not preceded by "E".
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = at(i);
        if ((c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '%') && (i == 0 || at(i - 1) != 'E'))
            ++total;
    }
    return total;
}

// The deepest stack the code needs; -1 when it is not well formed.
int profondeurPile(const std::vector<unsigned char>& code)
{
    int h = 0;
    int max = 0;
    for (size_t pc = 0; pc < code.size() && code[pc] != 0; ++pc) {
        switch (code[pc]) {
        case 'D':
        case 'V':
            ++h;
            ++pc;
            break;
        case 'M': break;
        case 'F': h += 1 - TableFonctions[code[++pc]].nbArguments; break;
        default: --h; break;
        }
        if (h > max)
            max = h;
    }
    return max;
}

} // namespace

const Fonction TableFonctions[] = {
    {"exp", fExp, 1, 0}, {"ln", fLn, 1, 0},     {"sin", fSin, 1, 0},   {"cos", fCos, 1, 0},
    {"tan", fTan, 1, 0}, {"asin", fAsin, 1, 0}, {"acos", fAcos, 1, 0}, {"atan", fAtan, 1, 0},
    {"abs", fAbs, 1, 0}, {"rac", fRac, 1, 0},   {"pi", fPi, 0, 0},     {nullptr, nullptr, 0, 0},
};

int NbFonctions()
{
    int n = 0;
    while (TableFonctions[n].routine)
        ++n;
    return n;
}

Formule CompileFormule(std::string_view texte, std::string_view variables, int& longueur, int& positionErreur)
{
    g_Erreur.clear();
    longueur = 0;
    positionErreur = -1;
    Formule f;
    // The text ends at its first NUL, as a C text does.
    const std::string_view source = texte.substr(0, texte.find('\0'));
    if (source.size() > static_cast<size_t>(LongueurMax)) {
        g_Erreur = "formule trop longue";
        positionErreur = LongueurMax;
        return f;
    }
    // The parser's own copy of the text.
    std::string t;
    try {
        t.assign(source);
    } catch (const std::bad_alloc&) {
        g_Erreur = "no memory";
        return f;
    }
    try {
        const int n = static_cast<int>(t.size());
        auto at = [&](int i) { return static_cast<unsigned char>(t[static_cast<size_t>(i)]); };

        // Every lower-case letter standing alone must be an allowed variable.
        for (int i = 0; i < n; ++i) {
            if (estMinuscule(at(i)) && (i == 0 || !estLettre(at(i - 1))) && (i + 1 == n || !estLettre(at(i + 1)))
                && variables.find(static_cast<char>(at(i))) == std::string_view::npos) {
                g_Erreur = "parametre inconnu";
                positionErreur = i;
                return f;
            }
        }

        const size_t prevu = estimation(t);
        f.code.reserve(prevu);
        f.constantes.reserve(MaxConstantes);
        Compilateur comp(t, f);
        if (!comp.Compile(0, n)) {
            positionErreur = comp.position;
            return Formule();
        }
        f.code.push_back(0);
        if (f.code.size() > prevu) {
            g_Erreur = "Aie Aie Aie...";
            return Formule();
        }
        if (profondeurPile(f.code) > TaillePile) {
            g_Erreur = "formule trop complexe";
            return Formule();
        }
        f.code.shrink_to_fit();
        f.constantes.shrink_to_fit();
        longueur = static_cast<int>(f.code.size()) - 1;
        return f;
    } catch (const std::bad_alloc&) {
        g_Erreur = "memory pleine";
        positionErreur = -1;
        return Formule();
    }
}

double EvalueFormule(const unsigned char* code, std::size_t tailleCode, const double* constantes,
                     std::size_t nbConstantes)
{
    if (!code || tailleCode == 0) {
        g_Erreur = "code fonction vide";
        return 0;
    }
    auto faute = [](const char* texte) {
        g_Erreur = texte;
        return 0.0;
    };
    double pile[TaillePile];
    int h = 0;
    size_t pc = 0;
    for (;;) {
        if (pc >= tailleCode)
            return faute("Aie : code sans fin");
        const unsigned char op = code[pc++];
        switch (op) {
        case 0:
            if (h != 1)
                return faute("Aie : Buffer dégagé");
            return pile[0];
        case '+':
        case '-':
        case '*':
        case '/':
        case '^': {
            if (h < 2)
                return faute("Aie : pile vide");
            const double b = pile[--h];
            double& a = pile[h - 1];
            switch (op) {
            case '+': a = a + b; break;
            case '-': a = a - b; break;
            case '*': a = a * b; break;
            case '/': a = a / b; break;
            default: a = std::pow(a, b); break;
            }
            break;
        }
        case 'M':
            if (h < 1)
                return faute("Aie : pile vide");
            pile[h - 1] = -pile[h - 1];
            break;
        case 'D':
        case 'V': {
            if (pc >= tailleCode)
                return faute("Aie : code sans fin");
            const unsigned char k = code[pc++];
            if (h >= TaillePile)
                return faute("Aie : pile pleine");
            if (op == 'D') {
                if (!constantes || k >= nbConstantes)
                    return faute("Aie : constante inconnue");
                pile[h++] = constantes[k];
            } else {
                pile[h++] = g_Variables[k];
            }
            break;
        }
        case 'F': {
            if (pc >= tailleCode)
                return faute("Aie : code sans fin");
            const unsigned char i = code[pc++];
            if (i >= NbFonctions())
                return faute("Aie : fonction inconnue");
            const Fonction& fn = TableFonctions[i];
            if (fn.nbArguments > 3 || fn.nbArguments < 0)
                return faute("Aie: trop de parametres\n");
            if (h < fn.nbArguments)
                return faute("Aie : pile vide");
            if (fn.nbArguments == 0 && h >= TaillePile)
                return faute("Aie : pile pleine");
            const double r = fn.routine(pile + (h - fn.nbArguments));
            h -= fn.nbArguments;
            pile[h++] = r;
            break;
        }
        default: return faute("Aie : opérateur invalide");
        }
    }
}

double EvalueFormule(const Formule& f)
{
    if (f.code.empty())
        return EvalueFormule(nullptr, 0, nullptr, 0);
    return EvalueFormule(f.code.data(), f.code.size(), f.constantes.data(), f.constantes.size());
}

double EvalueAvecX(const Formule& f, double x)
{
    g_Erreur.clear();
    g_Variables[static_cast<unsigned char>('x')] = x;
    return EvalueFormule(f);
}

void LibereFormule(Formule& f)
{
    g_Erreur.clear();
    f = Formule();
}

const std::string& ErreurFormule() { return g_Erreur; }
