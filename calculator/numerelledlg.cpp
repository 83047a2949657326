/*
 * Runs the calculator page: a formula field, a result, currency conversion, memory keys, VAT and
 * percent keys, stored formulas and rate downloads. Each edit of the formula goes through
 * OnEnChangeFormule, which normalises the text, evaluates it, keeps the value in
 * m_Valeur/m_ValeurValide and then calls OnBnClickedConvertir. The conversion reads the parities
 * from the two parity labels, which RechercheParite fills. Code that changes the text itself goes
 * through ecritFormule, and code that changes a currency box goes through choisit; both block
 * signals and then call the handler once. creeControles must run before any handler, and
 * OnInitDialog calls it first.
 */
#include "calculator/numerelledlg.h"

#include "calculator/dconfig.h"
#include "calculator/dstockformule.h"
#include "calculator/monnaies.h"
#include "calculator/telechargement.h"
#include "calculator/texteformule.h"
#include "calculator/unitesdialogue.h"
#include "core/icones.h"
#include "core/listetriee.h"
#include "core/services/boites.h"
#include "core/services/profil.h"
#include "core/services/reglages.h"
#include "core/valeurlue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

} // namespace

// The widgets are made in creeControles, which OnInitDialog calls first, so no handler may run
// before that.
CNumerelleDlg::CNumerelleDlg(QWidget* parent) : CPageOnglet(parent) {}

// Shown in an amount field when a parity or the dollar rate cannot be used.
QString CNumerelleDlg::TexteTauxInvalide() { return QStringLiteral("Taux du dollar US non valable"); }

// Positions and sizes are in template units that UnitesDialogue converts. Object names are set on
// every key because telecharge finds the two download keys by the names "1031" and "1145".
void CNumerelleDlg::creeControles()
{
    const UnitesDialogue u(this);
    auto place = [&u](QWidget* w, int x, int y, int l, int h) { u.Place(w, x, y, l, h); };
    // By default a key takes no focus, so a click leaves the caret and the selection in the
    // formula, where InsereTexte reads them.
    auto bouton = [&](const QString& texte, const char* nom, int x, int y, int l, int h, bool focus = false) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        if (!focus)
            b->setFocusPolicy(Qt::NoFocus); // a click keeps the expression's selection
        place(b, x, y, l, h);
        return b;
    };
    auto champ = [&](const char* nom, const QString& accessible, int x, int y, int l, int h, bool lectureSeule) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setAccessibleName(accessible);
        e->setReadOnly(lectureSeule);
        place(e, x, y, l, h);
        return e;
    };
    auto image = [&](const char* nom, const QString& accessible, int x, int y, int l = 20, int h = 20) {
        auto* i = new QLabel(this);
        i->setObjectName(QString::fromLatin1(nom));
        i->setAccessibleName(accessible);
        i->setAlignment(Qt::AlignCenter);
        place(i, x, y, l, h);
        return i;
    };

    setMinimumSize(u.Taille(369, 281));

    // Group boxes first, so that their controls lie above them.
    auto* telechargement = new QGroupBox(QStringLiteral("Téléchargement"), this);
    telechargement->setObjectName(QStringLiteral("Telechargement"));
    place(telechargement, 5, 28, 64, 57);
    auto* cadre = new QGroupBox(this);
    cadre->setObjectName(QStringLiteral("Calculatrice"));
    place(cadre, 72, 6, 242, 236);

    // The three top keys pass focus true, so Tab reaches them.
    connect(bouton(QStringLiteral("Configuration"), "1021", 5, 6, 50, 14, true), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedConfiguration);
    connect(bouton(QStringLiteral("Dollar"), "1031", 14, 43, 44, 14, true), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedDollar);
    connect(bouton(QStringLiteral("TVA"), "1145", 14, 62, 44, 14, true), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedTelechargeTva);

    // Currencies, flags and amounts.
    m_PariteCible = new QLabel(this);
    m_PariteCible->setObjectName(QStringLiteral("m_PariteCible"));
    m_PariteCible->setAccessibleName(QStringLiteral("Parité de la monnaie cible"));
    place(m_PariteCible, 81, 21, 45, 12);
    m_Cible = new QComboBox(this);
    m_Cible->setObjectName(QStringLiteral("m_Cible"));
    m_Cible->setAccessibleName(QStringLiteral("Monnaie cible"));
    place(m_Cible, 81, 36, 65, 14);
    m_PariteSource = new QLabel(this);
    m_PariteSource->setObjectName(QStringLiteral("m_PariteSource"));
    m_PariteSource->setAccessibleName(QStringLiteral("Parité de la monnaie source"));
    place(m_PariteSource, 81, 53, 45, 12);
    m_Source = new QComboBox(this);
    m_Source->setObjectName(QStringLiteral("m_Source"));
    m_Source->setAccessibleName(QStringLiteral("Monnaie source"));
    place(m_Source, 81, 72, 65, 14);
    // Both boxes get the same names. choisit later finds an entry by its text, so the order
    // ListeTriee gives does not matter.
    for (const QString& nom : NomsMonnaies()) {
        ListeTriee::Insere(m_Source, nom);
        ListeTriee::Insere(m_Cible, nom);
    }
    m_DrapeauCible = image("m_DrapeauCible", QStringLiteral("Drapeau de la monnaie cible"), 151, 33);
    m_DrapeauUS = image("m_DrapeauUS", QStringLiteral("Drapeau des Etats-Unis"), 151, 50);
    m_DrapeauSource = image("m_DrapeauSource", QStringLiteral("Drapeau de la monnaie source"), 151, 69);
    // The same icon as the Etats-Unis row of the table; this flag never changes.
    m_DrapeauUS->setPixmap(PixmapIcone(162));
    m_Converti = champ("m_Converti", QStringLiteral("Montant converti"), 182, 35, 118, 14, true);
    m_ValeurDollar = champ("m_ValeurDollar", QStringLiteral("Valeur en dollars US"), 182, 52, 118, 14, true);
    m_Resultat = champ("m_Resultat", QStringLiteral("Résultat"), 182, 68, 118, 16, true);
    m_Formule = champ("m_Formule", QStringLiteral("Formule"), 182, 85, 118, 14, false);
    for (QLineEdit* e : {m_Converti, m_ValeurDollar, m_Resultat})
        e->setAlignment(Qt::AlignRight);

    connect(bouton(QStringLiteral("&Convertir"), "1179", 178, 21, 50, 12), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedConvertir);
    m_Arrondi = new QCheckBox(QStringLiteral("Appliquer l'arrondi"), this);
    m_Arrondi->setObjectName(QStringLiteral("m_Arrondi"));
    // As high as "Convertir" beside it, so that it ends above the field
    // under it.
    place(m_Arrondi, 233, 21, 44, 12);
    // Only widens the box to its size hint when its text needs more room; the height stays at the
    // template's.
    m_Arrondi->resize(qMax(m_Arrondi->width(), m_Arrondi->sizeHint().width()), m_Arrondi->height());

    // Memory, clearing.
    m_IndicateurMemoire = image("m_IndicateurMemoire", QStringLiteral("Mémoire"), 81, 89, 30, 14);
    connect(bouton(QStringLiteral("C"), "1176", 112, 89, 30, 14), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedC);
    connect(bouton(QStringLiteral("CE"), "1174", 143, 89, 30, 14), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedCe);
    // Describes the keys that show an icon instead of text. A null action means the key is
    // connected on its own below.
    struct ToucheIcone {
        QPushButton** membre;
        const char* nom;
        int icone;
        const char* accessible;
        int x, y, l;
        void (CNumerelleDlg::*action)();
    };
    const ToucheIcone touchesIcones[] = {
        {&m_BoutonMC, "m_BoutonMC", 150, "Effacer la mémoire (MC)", 81, 120, 21, &CNumerelleDlg::OnBnClickedMc},
        {&m_BoutonMR, "m_BoutonMR", 153, "Rappeler la mémoire (MR)", 81, 139, 21, &CNumerelleDlg::OnBnClickedMr},
        {&m_BoutonMS, "m_BoutonMS", 152, "Mettre en mémoire (MS)", 81, 157, 21, &CNumerelleDlg::OnBnClickedMs},
        {&m_BoutonMPlus, "m_BoutonMPlus", 151, "Ajouter à la mémoire (M+)", 81, 176, 21,
         &CNumerelleDlg::OnBnClickedMplus},
        {&m_BoutonSqrt, "m_BoutonSqrt", 155, "Racine carrée", 208, 118, 20, nullptr},
        {&m_BoutonPourcent, "m_BoutonPourcent", 156, "Pour cent", 208, 174, 20, &CNumerelleDlg::OnBnClickedPourcent},
    };
    for (const ToucheIcone& t : touchesIcones) {
        QPushButton* b = bouton(QString(), t.nom, t.x, t.y, t.l, 16);
        b->setIcon(Icone(t.icone));
        b->setIconSize(QSize(16, 16));
        b->setAccessibleName(QString::fromUtf8(t.accessible));
        b->setToolTip(QString::fromUtf8(t.accessible));
        *t.membre = b;
        if (t.action)
            connect(b, &QPushButton::clicked, this, t.action);
    }
    // Inserts only the opening "rac("; the user types the argument and the closing parenthesis.
    connect(m_BoutonSqrt, &QPushButton::clicked, this, [this] { InsereTexte(QStringLiteral("rac(")); });

    // The keypad: what each key inserts.
    struct Touche {
        const char* texte;
        const char* nom;
        const char* insere;
        int x, y;
    };
    // The "," key inserts "." because the formula module reads numbers with a point only.
    const Touche touches[] = {
        {"7", "1148", "7", 112, 118}, {"8", "1154", "8", 135, 118}, {"9", "1169", "9", 158, 118},
        {"4", "1005", "4", 112, 136}, {"5", "1162", "5", 135, 136}, {"6", "1160", "6", 158, 136},
        {"1", "1121", "1", 112, 155}, {"2", "1001", "2", 135, 155}, {"3", "1002", "3", 158, 155},
        {"0", "1013", "0", 112, 174}, {",", "1025", ".", 135, 174}, {"/", "1017", "/", 185, 118},
        {"*", "1146", "*", 185, 136}, {"-", "1019", "-", 185, 155}, {"+", "1020", "+", 185, 174},
        {"(", "1037", "(", 208, 136}, {")", "1038", ")", 208, 155},
    };
    for (const Touche& t : touches) {
        const QString insere = QString::fromLatin1(t.insere);
        connect(bouton(QString::fromLatin1(t.texte), t.nom, t.x, t.y, 20, 16), &QPushButton::clicked, this,
                [this, insere] { InsereTexte(insere); });
    }
    // "=" re-evaluates the whole text and puts the caret at its end.
    connect(bouton(QStringLiteral("="), "1", 158, 174, 20, 16), &QPushButton::clicked, this, &CNumerelleDlg::OnOK);

    // Stored formulas: a little below the expression, so that the keys do
    // not touch it.
    QPushButton* bStocke = bouton(QStringLiteral("&Stocke"), "1086", 224, 101, 36, 12);
    QPushButton* bRamene = bouton(QStringLiteral("&Ramène"), "1085", 264, 101, 36, 12);
    QPushButton* bRamenePlus = bouton(QStringLiteral("&Ramène +"), "1087", 264, 115, 36, 12);
    connect(bStocke, &QPushButton::clicked, this, &CNumerelleDlg::OnBnClickedStocke);
    connect(bRamene, &QPushButton::clicked, this, &CNumerelleDlg::OnBnClickedRamene);
    connect(bRamenePlus, &QPushButton::clicked, this, &CNumerelleDlg::OnBnClickedRamenePlus);
    // The two "Ramène" keys share their letter with each other and with the
    // menu "Rangement", which takes Alt+R: Tab reaches the three, and a click
    // still leaves the focus where it was.
    for (QPushButton* b : {bStocke, bRamene, bRamenePlus})
        b->setFocusPolicy(Qt::TabFocus);
    // A picture only, so it gets no accessible name.
    image("1097", QString(), 186, 98)->setPixmap(PixmapIcone(169));

    // VAT.
    connect(bouton(QStringLiteral("&TVA"), "1074", 84, 198, 28, 16), &QPushButton::clicked, this,
            &CNumerelleDlg::OnBnClickedTva);
    m_DrapeauTVA = image("m_DrapeauTVA", QStringLiteral("Drapeau du pays de la TVA"), 107, 218);
    // Left editable: OnBnClickedTva reads the rate as typed, comma included.
    m_TauxTVA = champ("m_TauxTVA", QStringLiteral("Taux de TVA"), 140, 198, 40, 16, false);
    auto* pourcent = new QLabel(QStringLiteral("%"), this);
    pourcent->setObjectName(QStringLiteral("StatiquePourcent"));
    place(pourcent, 182, 202, 10, 10);
    pourcent->adjustSize();
    // Alt with the label's mnemonic would move focus to the rate field.
    pourcent->setBuddy(m_TauxTVA);

    // Keys that would not fit their template size in this font grow to fit.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const int largeur = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 12;
        if (!b->text().isEmpty() && largeur > b->width())
            b->resize(largeur, b->height());
    }
    // The two "Ramène" keys, one above the other, share the wider one's
    // width and end at the expression's right edge, as the fields above.
    const int largeurRamene = qMax(bRamene->width(), bRamenePlus->width());
    for (QPushButton* b : {bRamene, bRamenePlus})
        b->setGeometry(m_Formule->geometry().right() + 1 - largeurRamene, b->y(), largeurRamene, b->height());
    // Made after the sheet showed the page: shown now (the source change
    // then hides what it must).
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();

    // Fires on every user edit; ecritFormule blocks it and calls the handler itself.
    connect(m_Formule, &QLineEdit::textChanged, this, &CNumerelleDlg::OnEnChangeFormule);
    connect(m_Formule, &QLineEdit::returnPressed, this, &CNumerelleDlg::OnOK);
    // choisit blocks these signals, so changes made in code do not re-enter the handlers.
    connect(m_Source, &QComboBox::currentIndexChanged, this, &CNumerelleDlg::OnCbnSelchangeSource);
    connect(m_Cible, &QComboBox::currentIndexChanged, this, &CNumerelleDlg::OnCbnSelchangeCible);
    // Any change of the box, by a click, a key or an assistive tool.
    connect(m_Arrondi, &QCheckBox::toggled, this, &CNumerelleDlg::OnBnClickedArrondi);
}

// The currency boxes are set with signals blocked, so the parity labels, flags and VAT rate are
// filled here by direct calls. The France row exists, so TrouvePays cannot return null here.
bool CNumerelleDlg::OnInitDialog()
{
    creeControles();
    m_Memoire = 0;
    m_IconeMemoire = 148;
    m_IndicateurMemoire->setPixmap(PixmapIcone(148));

    // Start state: from France to the euro.
    choisit(m_Source, QStringLiteral("France"));
    choisit(m_Cible, QString::fromLatin1(NomEuro));
    MontreValeur(m_PariteSource, QString::fromLatin1(TrouvePays(QStringLiteral("France"))->parite));
    // The euro has no row, so the target parity label is set to an empty text and the euro icon is
    // returned.
    m_DrapeauCible->setPixmap(RechercheParite(QString::fromLatin1(NomEuro), 2));
    OnCbnSelchangeSource();
    // Loads the rate before the first evaluation can call the conversion.
    ChargeTauxDollar();
    CurseurEnFin();
    {
        // The box shows the setting: nothing to write back.
        const QSignalBlocker bloque(m_Arrondi);
        m_Arrondi->setChecked(Profil::LitEntier(Profil::Config, Reglages::ArrondiEuro, Reglages::ArrondiEuroDefaut)
                              != 0);
    }
    return true;
}

int CNumerelleDlg::precision() const
{
    // Absent (or no whole number): 2; a stored 0 is honoured.
    return qBound(0, Profil::LitEntier(Profil::Config, Reglages::NDecimal, Reglages::NDecimalDefaut), 10);
}

void CNumerelleDlg::choisit(QComboBox* combo, const QString& nom)
{
    const QSignalBlocker bloque(combo);
    // findText gives -1 for a name not in the box, and setCurrentIndex(-1) leaves the box with no
    // selection.
    combo->setCurrentIndex(combo->findText(nom));
}

void CNumerelleDlg::videResultat()
{
    m_Resultat->clear();
    // With no valid value, the conversion counts the amount as 0.
    m_ValeurValide = false;
    m_Valeur = 0;
}

void CNumerelleDlg::videMontants()
{
    m_Converti->clear();
    m_ValeurDollar->clear();
}

// Blocks textChanged while setting the text and then evaluates exactly once, whether or not the
// text changed.
void CNumerelleDlg::ecritFormule(const QString& texte)
{
    {
        const QSignalBlocker bloque(m_Formule);
        m_Formule->setText(texte);
    }
    OnEnChangeFormule();
}

void CNumerelleDlg::OnEnChangeFormule()
{
    QString e = m_Formule->text();
    // The percent key rewrites the text through ecritFormule and re-enters here. AppliquePourcent
    // leaves no "%" and no ",", so this happens only once.
    if (e.contains(QLatin1Char('%'))) {
        OnBnClickedPourcent();
        return;
    }
    // Replacing one character with one keeps the length, so the saved caret position still fits.
    // The blocker stops the rewrite from re-entering, and evaluation goes on with the new text.
    if (e.contains(QLatin1Char(','))) {
        e.replace(QLatin1Char(','), QLatin1Char('.'));
        const int curseur = m_Formule->cursorPosition();
        const QSignalBlocker bloque(m_Formule);
        m_Formule->setText(e);
        m_Formule->setCursorPosition(curseur);
    }
    // Checked before evaluating, and the amounts are kept.
    if (DivisionParZero(e)) {
        // As for a formula that fails: the amounts stay as they were.
        videResultat();
        m_Resultat->setText(QStringLiteral("Division par 0 impossible"));
        return;
    }
    if (e.isEmpty()) {
        videResultat();
        videMontants();
        return;
    }
    const EvaluationTexte r = EvalueTexte(e);
    // A text that does not compile, such as "2+" while typing, fails silently. Only a math error
    // shows a box. m_Valeur keeps the last good value.
    if (!r.compile || r.erreurMath) {
        // The last result stays shown with its amounts while the formula is
        // being typed; the memory keys store that value.
        if (r.erreurMath)
            Boites::Message(window(), QStringLiteral("Erreur dans la formule !"), QCoreApplication::applicationName());
        return;
    }
    m_Valeur = r.valeur;
    m_ValeurValide = true;
    // The field shows the rounded value, but m_Valeur keeps full precision for the conversion.
    m_Resultat->setText(Fixe(r.valeur, precision()));
    OnBnClickedConvertir();
}

// Inserts at the start of the selection without deleting it. With "12" and its "2" selected (s=1,
// e=2), inserting "+" gives "1+2" and the selection moves to 2..3, still over "2".
void CNumerelleDlg::InsereTexte(const QString& texte)
{
    int s = m_Formule->cursorPosition();
    int e = s;
    if (m_Formule->hasSelectedText()) {
        s = m_Formule->selectionStart();
        e = s + int(m_Formule->selectedText().size());
    }
    QString f = m_Formule->text();
    f.insert(s, texte);
    ecritFormule(f);
    m_Formule->setFocus();
    // The caret follows the inserted text; a selection stays, moved along.
    const int n = int(m_Formule->text().size());
    // Clamped to the text's length, because the evaluation may have rewritten the text (for
    // example through the percent key) and shortened it.
    const int debut = qMin(s + int(texte.size()), n);
    const int fin = qMin(e + int(texte.size()), n);
    if (fin > debut)
        m_Formule->setSelection(debut, fin - debut);
    else
        m_Formule->setCursorPosition(debut);
}

void CNumerelleDlg::CurseurEnFin()
{
    m_Formule->setFocus();
    // false: moves the caret to the end without selecting.
    m_Formule->end(false);
}

void CNumerelleDlg::OnOK()
{
    // Re-evaluates the current text, for example after Enter, with no need for an edit first.
    OnEnChangeFormule();
    CurseurEnFin();
}

void CNumerelleDlg::OnBnClickedC()
{
    // The empty text makes OnEnChangeFormule clear both the result and the amounts.
    ecritFormule(QString());
    CurseurEnFin();
}

void CNumerelleDlg::OnBnClickedCe()
{
    // The kept text is a prefix of the expression that ends just before an operator, or is empty.
    ecritFormule(SansDernierOperande(m_Formule->text()));
    CurseurEnFin();
}

void CNumerelleDlg::OnBnClickedMc()
{
    // Icon 148 is the one OnInitDialog shows at start; MS and M+ show 149.
    m_Memoire = 0;
    m_IconeMemoire = 148;
    m_IndicateurMemoire->setPixmap(PixmapIcone(148));
}

// The memory keys take the result as shown, to its decimals ("3.33" after
// 10/3 with 2 decimals); a text that holds no number counts 0.
void CNumerelleDlg::OnBnClickedMs()
{
    m_Memoire = ValeurTexte(m_Resultat->text());
    m_IconeMemoire = 149;
    m_IndicateurMemoire->setPixmap(PixmapIcone(149));
}

void CNumerelleDlg::OnBnClickedMplus()
{
    // Adds the value as shown: after 10/3 shown as 3.33, pressing M+ twice from 0 stores 6.66.
    m_Memoire += ValeurTexte(m_Resultat->text());
    m_IconeMemoire = 149;
    m_IndicateurMemoire->setPixmap(PixmapIcone(149));
}

// Inserted at the caret; a finite memory value reads back as the same number when evaluated.
void CNumerelleDlg::OnBnClickedMr() { InsereTexte(TexteFormule(m_Memoire)); }

void CNumerelleDlg::OnBnClickedPourcent()
{
    // The whole text is rewritten, and ecritFormule then evaluates the result.
    ecritFormule(AppliquePourcent(m_Formule->text(), precision()));
    CurseurEnFin();
}

void CNumerelleDlg::OnBnClickedTva()
{
    // Gives a value only when the expression ends with an operator or "%". It acts as the percent
    // key on the expression with the rate appended, so "100+" with rate "19,60" is treated as
    // "100+19.60".
    if (const std::optional<QString> e = AppliqueTva(m_Formule->text(), m_TauxTVA->text(), precision())) {
        ecritFormule(*e);
    } else {
        Boites::Message(window(),
                        QStringLiteral("Pour appliquer un taux de TVA\nvous devez le faire précéder d'un opérateur !"),
                        QStringLiteral("Attention !"), QMessageBox::Ok, QMessageBox::Warning);
    }
    CurseurEnFin();
}

// cote 1 fills the source parity label, and any other value fills the target one. The US parity is
// the Dollar setting's text as stored. The euro and names not in the table get an empty parity.
// Icon 257 is used for a name that is neither the euro nor in the table.
QPixmap CNumerelleDlg::RechercheParite(const QString& nom, int cote)
{
    const Pays* pays = TrouvePays(nom);
    QString parite;
    if (nom == QLatin1String(NomEtatsUnis))
        parite = Profil::LitTexte(Profil::Config, Reglages::Dollar, Reglages::DollarDefaut);
    else if (pays)
        parite = QString::fromLatin1(pays->parite);
    MontreValeur(cote == 1 ? m_PariteSource : m_PariteCible, parite);
    if (nom == QLatin1String(NomEuro))
        return PixmapIcone(IconeEuro);
    return PixmapIcone(pays ? pays->icone : 257);
}

// The US flag, the dollar value and the target parity label are hidden or shown together.
void CNumerelleDlg::montreDollar(bool visible)
{
    m_DrapeauUS->setVisible(visible);
    m_ValeurDollar->setVisible(visible);
    m_PariteCible->setVisible(visible);
}

// The setting holds hundredths of a percent: a stored 1960 becomes 19.6, which Fixe writes with 2
// decimals. A country with no setting, such as the US, gets TvaDefaut.
void CNumerelleDlg::majTauxTVA(const QString& source)
{
    const Pays* pays = TrouvePays(source);
    const int taux = pays && !pays->tva.isEmpty() ? Profil::LitEntier(Profil::Config, pays->tva, Reglages::TvaDefaut)
                                                  : Reglages::TvaDefaut;
    m_TauxTVA->setText(Fixe(taux / 100.0, 2));
}

// Keeps two rules: source and target are never both the euro (the target becomes France), and a US
// source forces a euro target and hides the dollar row. The amounts are only cleared; they are
// filled again at the next evaluation.
void CNumerelleDlg::OnCbnSelchangeSource()
{
    const QString euro = QString::fromLatin1(NomEuro);
    const QString us = QString::fromLatin1(NomEtatsUnis);
    const QString s = m_Source->currentText();
    QString t = m_Cible->currentText();
    if (s == euro && t == euro) {
        t = QStringLiteral("France");
        choisit(m_Cible, t);
        m_DrapeauCible->setPixmap(RechercheParite(t, 2));
    }
    if (s == us) {
        t = euro;
        choisit(m_Cible, t);
        m_DrapeauCible->setPixmap(RechercheParite(t, 2));
        montreDollar(false);
    } else if (t != us) {
        // Shows the dollar row again unless the target is the US.
        montreDollar(true);
    }
    videMontants();
    const QPixmap drapeau = RechercheParite(s, 1);
    m_DrapeauSource->setPixmap(drapeau);
    m_DrapeauTVA->setPixmap(drapeau);
    majTauxTVA(s);
}

// Mirrors the source rules: a US target forces a euro source, and a euro on both sides moves the
// source to France.
void CNumerelleDlg::OnCbnSelchangeCible()
{
    const QString euro = QString::fromLatin1(NomEuro);
    const QString us = QString::fromLatin1(NomEtatsUnis);
    const QString t = m_Cible->currentText();
    QString s = m_Source->currentText();
    const QString avant = s;
    if (t == us) {
        s = euro;
        choisit(m_Source, s);
        montreDollar(false);
    } else if (s != us) {
        montreDollar(true);
    }
    if (t == euro && s == euro) {
        s = QStringLiteral("France");
        choisit(m_Source, s);
    }
    // When the source is unchanged, its flag, parity and VAT rate are left as they are.
    if (s != avant) {
        // The source changed with the target: its flag, parity and VAT rate
        // follow.
        const QPixmap drapeau = RechercheParite(s, 1);
        m_DrapeauSource->setPixmap(drapeau);
        m_DrapeauTVA->setPixmap(drapeau);
        majTauxTVA(s);
    }
    videMontants();
    m_DrapeauCible->setPixmap(RechercheParite(t, 2));
}

void CNumerelleDlg::OnBnClickedConvertir()
{
    const QString euro = QString::fromLatin1(NomEuro);
    const QString us = QString::fromLatin1(NomEtatsUnis);
    const QString s = m_Source->currentText();
    const QString t = m_Cible->currentText();
    // An invalid or empty formula converts as 0.
    const double montant = m_ValeurValide ? m_Valeur : 0;

    // A parity: the table's for the euro zone; the US dollar's must be a
    // number above 0.
    auto parite = [&](const QString& nom, const QLabel* texte, double* p) {
        if (nom == euro)
            return true;
        return EstNombre(texte->text(), p) && *p > 0;
    };
    double p1 = 0;
    double p2 = 0;
    const bool sourceOk = parite(s, m_PariteSource, &p1);
    const bool cibleOk = parite(t, m_PariteCible, &p2);
    const bool arrondi = m_Arrondi->isChecked();
    // Unticked, amounts get 6 decimals whatever the precision setting.
    const int decimales = arrondi ? precision() : 6;

    if (!sourceOk || !cibleOk) {
        m_Converti->setText(TexteTauxInvalide());
    } else {
        double converti;
        // From France (6.55957) to the euro, 100 gives 100/6.55957 = 15.2449…, shown as 15.24 with
        // 2 decimals. Between two currencies the euro links them: amount*p2/p1. A US source uses
        // the dollar parity as p1.
        if (t == euro)
            converti = montant / p1;
        else if (s == euro)
            converti = montant * p2;
        else
            converti = montant * p2 / p1;
        m_Converti->setText(Fixe(converti, decimales));
    }

    // The US-dollar value of the amount's euro value (shown when neither
    // side is the dollar).
    if (s == us || t == us) {
        m_ValeurDollar->clear();
    } else if (g_TauxDollar <= 0 || !sourceOk) {
        m_ValeurDollar->setText(TexteTauxInvalide());
    } else {
        // Continuing the example, 15.2449 euros at a rate of 1.1 shows 16.77.
        const double enEuros = s == euro ? montant : montant / p1;
        m_ValeurDollar->setText(Fixe(enEuros * g_TauxDollar, decimales));
    }
}

void CNumerelleDlg::OnBnClickedArrondi()
{
    // Not saved, the box's state still holds until the program ends.
    Profil::Enregistre(window(), Profil::Config, {{Reglages::ArrondiEuro, m_Arrondi->isChecked() ? 1 : 0}},
                       QStringLiteral("Le choix de l'arrondi vaut jusqu'à la fermeture de Tonnelix."));
    OnBnClickedConvertir();
}

void CNumerelleDlg::OnBnClickedConfiguration()
{
    {
        // The dialog is scoped so it closes before the settings it wrote are read back.
        CDConfig dlg(this);
        dlg.exec();
    }
    ChargeTauxDollar();
    // The parities, the VAT rate and the decimals as now stored.
    RechercheParite(m_Source->currentText(), 1);
    RechercheParite(m_Cible->currentText(), 2);
    majTauxTVA(m_Source->currentText());
    // Re-evaluates so the result and amounts use the new decimals and rates.
    OnEnChangeFormule();
    CurseurEnFin();
}

QString CNumerelleDlg::TexteFormulesPleines()
{
    return QStringLiteral("Les 1000 places des formules enregistrées sont prises :\nla formule n'est pas enregistrée.");
}

void CNumerelleDlg::OnBnClickedStocke()
{
    // Pleines and NonEcrite each get their own message; any other value is a stored place and
    // shows nothing.
    const int place = FormulesStockees::Stocke(m_Formule->text());
    if (place == FormulesStockees::Pleines)
        Boites::Message(window(), TexteFormulesPleines(), QStringLiteral("Formules enregistrées"), QMessageBox::Ok,
                        QMessageBox::Warning);
    else if (place == FormulesStockees::NonEcrite)
        Profil::SignaleEchec(window(), QStringLiteral("La formule n'est pas enregistrée."));
    CurseurEnFin();
}

void CNumerelleDlg::ramene(bool ajoute)
{
    bool choisie = false;
    {
        // Scoped so the dialog closes before g_FormuleChoisie is read.
        CDStockFormule dlg(this);
        choisie = dlg.exec() == QDialog::Accepted;
    }
    if (choisie)
        ecritFormule(ajoute ? m_Formule->text() + g_FormuleChoisie : g_FormuleChoisie);
    CurseurEnFin();
}

void CNumerelleDlg::OnBnClickedRamene() { ramene(false); }

void CNumerelleDlg::OnBnClickedRamenePlus() { ramene(true); }

void CNumerelleDlg::telecharge(bool dollar)
{
    // The dollar and VAT downloads each read their own site and page settings.
    const QLatin1String nomSite = dollar ? Reglages::Site : Reglages::SiteTVA;
    const QLatin1String nomPage = dollar ? Reglages::Page : Reglages::PageTVA;
    const QString site = Profil::LitTexte(Profil::Config, nomSite);
    const QString page = Profil::LitTexte(Profil::Config, nomPage);
    QList<QPushButton*> boutons = {findChild<QPushButton*>(QStringLiteral("1031")),
                                   findChild<QPushButton*>(QStringLiteral("1145"))};
    // Both download keys stay disabled until the read and any saving are done.
    for (QPushButton* b : boutons)
        b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const QUrl adresse = Telechargement::Adresse(site, page);
    const Telechargement::Reponse r = Telechargement::Lit(adresse, dollar ? "Dorvane Numerelle" : "Dorvane Tonnelix");
    // An address that is not valid replaces the read's error with a text naming the two settings.
    // A good read whose content is unusable or cannot be saved overwrites the error below.
    QString erreur = adresse.isValid() ? r.erreur : Telechargement::TexteSansAdresse(nomSite, nomPage);
    // Rates downloaded but not saved: the old ones stay in use, and the
    // box says why in place of the end of the download.
    const QString nonEnregistres = dollar ? QStringLiteral("La valeur du dollar US téléchargée n'est pas enregistrée.")
                                          : QStringLiteral("Les taux de TVA téléchargés ne sont pas enregistrés.");
    if (r.ok && dollar) {
        if (const std::optional<QString> taux = Telechargement::Dollar(r.corps)) {
            if (!Profil::EcritTexte(Profil::Config, Reglages::Dollar, *taux))
                erreur = Profil::TexteEchec(nonEnregistres);
        } else {
            erreur = QStringLiteral("La page ne donne pas la valeur du dollar US.");
        }
    } else if (r.ok) {
        const QList<QPair<QString, int>> taux = Telechargement::TauxTVA(r.corps);
        Profil::Valeurs valeurs;
        // All rates are gathered so they are written in a single call.
        for (const auto& [reglage, valeur] : taux)
            valeurs.append({reglage, valeur});
        if (taux.isEmpty())
            erreur = QStringLiteral("La page ne donne aucun taux de TVA.");
        else if (!Profil::Ecrit(Profil::Config, valeurs))
            erreur = Profil::TexteEchec(nonEnregistres);
    }
    // Runs whatever the outcome, so g_TauxDollar always follows the stored setting. The parity
    // labels keep their old text until RechercheParite runs again.
    ChargeTauxDollar();

    // The wait cursor is restored and the keys are enabled before the message box appears.
    QApplication::restoreOverrideCursor();
    for (QPushButton* b : boutons)
        b->setEnabled(true);
    // An empty error means the read worked and everything was saved.
    if (!erreur.isEmpty())
        Boites::Message(Boites::FenetreActive(), erreur, QStringLiteral("Erreur de Téléchargement !"));
    else
        Boites::Message(Boites::FenetreActive(),
                        dollar ? QStringLiteral("Le téléchargement de la valeur du dollar US est terminé")
                               : QStringLiteral("Le téléchargement des taux de TVA est terminé"),
                        QStringLiteral("Téléchargement !"));
}

void CNumerelleDlg::OnBnClickedDollar() { telecharge(true); }

void CNumerelleDlg::OnBnClickedTelechargeTva() { telecharge(false); }
