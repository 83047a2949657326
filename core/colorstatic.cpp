/*
 * Colours a label's text and background, each either fixed or blinking between two colours, and
 * gives an edit field fixed colours. Every setter stores its colour and then calls
 * appliqueCouleurs, which works out the colours shown now and writes them into the palette. While
 * a blink is on, the colour shown is the one for its current phase; otherwise it is the fixed
 * colour. One Qt timer drives Bascule, which flips each active phase and can post a notification
 * event to a chosen window.
 */
#include "core/colorstatic.h"

#include <QApplication>
#include <QPalette>
#include <QTimerEvent>

const QBrush g_BrushMonEdit(QColor(128, 255, 255));

namespace {
QColor texteSysteme() { return QApplication::palette().color(QPalette::Active, QPalette::ButtonText); }
QColor fondSysteme() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
} // namespace

// The type is registered only on the first call and the same value is returned after that, so
// receivers can compare an event's type with Genre().
QEvent::Type CNotificationClignotement::Genre()
{
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}

CColorStaticST::CColorStaticST(QWidget* parent) : CColorStaticST(QString(), parent) {}

CColorStaticST::CColorStaticST(const QString& texte, QWidget* parent) : QLabel(texte, parent)
{
    // Both blink colours start equal to the system colours, so a blink turned on before its
    // colours are set shows no change.
    m_couleurTexte = texteSysteme();
    m_clignTexte[0] = m_clignTexte[1] = m_couleurTexte;
    m_couleurFond = fondSysteme();
    m_clignFond[0] = m_clignFond[1] = m_couleurFond;
    setAutoFillBackground(true);
    appliqueCouleurs();
}

CColorStaticST::~CColorStaticST() { arreteTimer(); }

void CColorStaticST::FixeCouleurTexte(const QColor& couleur)
{
    // An invalid colour, such as Systeme(), falls back to the system colour as it is at this call.
    m_couleurTexte = couleur.isValid() ? couleur : texteSysteme();
    appliqueCouleurs();
}

void CColorStaticST::FixeCouleurFond(const QColor& couleur)
{
    m_couleurFond = couleur.isValid() ? couleur : fondSysteme();
    appliqueCouleurs();
}

void CColorStaticST::FixeCouleursClignotementTexte(const QColor& c1, const QColor& c2)
{
    // A text that blinks shows them at once, as the background's do.
    m_clignTexte[0] = c1;
    m_clignTexte[1] = c2;
    appliqueCouleurs();
}

void CColorStaticST::FixeCouleursClignotementFond(const QColor& c1, const QColor& c2)
{
    m_clignFond[0] = c1;
    m_clignFond[1] = c2;
    appliqueCouleurs();
}

void CColorStaticST::arreteTimer()
{
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    m_periode = 0;
}

void CColorStaticST::demarreTimer(int vitesse)
{
    // For example, 1 gives 1000 ms and 300 gives 300 ms; a negative value leaves no timer running
    // and a period of 0.
    switch (vitesse) {
    case 0: m_periode = 2000; break;
    case 1: m_periode = 1000; break;
    case 2: m_periode = 500; break;
    default: m_periode = vitesse; break;
    }
    if (m_periode <= 0) {
        m_periode = 0;
        return;
    }
    m_timerId = startTimer(m_periode);
}

void CColorStaticST::ClignotementTexte(bool actif, int vitesse)
{
    // The shared timer stops here even when the other blink is running; it restarts only if actif
    // is true, and then at this call's speed for both blinks.
    arreteTimer();
    m_texteClignote = actif;
    m_phaseTexte = 0;
    if (actif)
        demarreTimer(vitesse);
    appliqueCouleurs();
}

void CColorStaticST::ClignotementFond(bool actif, int vitesse)
{
    arreteTimer();
    m_fondClignote = actif;
    m_phaseFond = 0;
    if (actif)
        demarreTimer(vitesse);
    appliqueCouleurs();
}

void CColorStaticST::ActiveNotification(QObject* fenetre, int message)
{
    m_fenetreNotif = fenetre;
    m_messageNotif = message;
}

QColor CColorStaticST::CouleurTexteAffichee() const
{
    return m_texteClignote ? m_clignTexte[m_phaseTexte] : m_couleurTexte;
}

QColor CColorStaticST::CouleurFondAffichee() const { return m_fondClignote ? m_clignFond[m_phaseFond] : m_couleurFond; }

void CColorStaticST::appliqueCouleurs()
{
    QPalette p = palette();
    // All three groups get the same colours, so an inactive window or a disabled label keeps them.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::WindowText, CouleurTexteAffichee());
        p.setColor(g, QPalette::Window, CouleurFondAffichee());
    }
    setPalette(p);
    update();
}

void CColorStaticST::Bascule()
{
    // XOR with 1 switches the phase between 0 and 1.
    if (m_texteClignote)
        m_phaseTexte ^= 1;
    if (m_fondClignote)
        m_phaseFond ^= 1;
    if (!m_texteClignote && !m_fondClignote)
        return;
    appliqueCouleurs();
    // A phase reaches 1 only on every other tick, so at 500 ms this posts one event per second; a
    // window that has been destroyed turns the QPointer null and stops the notifications.
    if (m_fenetreNotif && ((m_texteClignote && m_phaseTexte == 1) || (m_fondClignote && m_phaseFond == 1)))
        QCoreApplication::postEvent(m_fenetreNotif, new CNotificationClignotement(m_messageNotif, m_id));
}

void CColorStaticST::timerEvent(QTimerEvent* e)
{
    // Timers this label did not start go on to QLabel.
    if (e->timerId() != m_timerId) {
        QLabel::timerEvent(e);
        return;
    }
    Bascule();
}

void CColorStaticST::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    emit clique();
}

void CColorStaticST::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    // Keep our colours when the style changes the palette under us.
    if (e->type() == QEvent::StyleChange)
        appliqueCouleurs();
}

CMonEdit::CMonEdit(QWidget* parent) : QLineEdit(parent)
{
    // Red text on the shared cyan brush in every group, so the field keeps its colours when it is
    // disabled or inactive.
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, CouleurTexte());
        p.setBrush(g, QPalette::Base, g_BrushMonEdit);
    }
    setPalette(p);
}
