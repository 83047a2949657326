#pragma once

#include <QBrush>
#include <QEvent>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// A static text with its own text and background colours, each of which can
// blink between two colours, optionally telling a window at every blink.
// One timer serves both blinks: starting or stopping either one restarts the
// common timer, and the last start sets the period for both.
class CColorStaticST : public QLabel {
    Q_OBJECT
public:
    explicit CColorStaticST(QWidget* parent = nullptr);
    explicit CColorStaticST(const QString& texte, QWidget* parent = nullptr);
    ~CColorStaticST() override;

    // An invalid colour stands for the system's button colours (text or face).
    static QColor Systeme() { return QColor(); }

    void FixeCouleurTexte(const QColor& couleur);
    void FixeCouleurFond(const QColor& couleur);
    void FixeCouleursClignotementTexte(const QColor& c1, const QColor& c2);
    void FixeCouleursClignotementFond(const QColor& c1, const QColor& c2);
    // speed: 0 = 2000 ms, 1 = 1000 ms, 2 = 500 ms, any other value = that many ms.
    void ClignotementTexte(bool actif, int vitesse = 0);
    void ClignotementFond(bool actif, int vitesse = 0);
    // At each blink that leaves a phase at 1, a CNotificationClignotement
    // event is posted to the window; no window = no notification.
    void ActiveNotification(QObject* fenetre = nullptr, int message = 1024);

    QColor LitCouleurTexte() const { return m_couleurTexte; }
    QColor LitCouleurFond() const { return m_couleurFond; }
    static int NumeroVersion() { return 10; }
    static QString TexteVersion() { return QStringLiteral("1.0"); }

    // The control number told in notifications.
    void FixeIdentifiant(int id) { m_id = id; }
    int Identifiant() const { return m_id; }

    // What the control paints now (the answer to the colour request).
    QColor CouleurTexteAffichee() const;
    QColor CouleurFondAffichee() const;
    // Period of the blink timer in ms, 0 when none runs.
    int PeriodeClignotement() const { return m_periode; }
    // One tick of the blink timer (what the timer does; tests call it).
    void Bascule();

signals:
    void clique();

protected:
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void arreteTimer();
    void demarreTimer(int vitesse);
    void appliqueCouleurs();

    int m_timerId = 0;
    int m_periode = 0;
    QColor m_couleurTexte;
    QColor m_clignTexte[2];
    bool m_texteClignote = false;
    int m_phaseTexte = 0;
    QColor m_couleurFond;
    QColor m_clignFond[2];
    bool m_fondClignote = false;
    int m_phaseFond = 0;
    QPointer<QObject> m_fenetreNotif;
    int m_messageNotif = 1024;
    int m_id = 0;
};

// Event posted to the notify window of a blinking label.
class CNotificationClignotement : public QEvent {
public:
    static QEvent::Type Genre();
    CNotificationClignotement(int message, int idControle)
        : QEvent(Genre()),
          m_message(message),
          m_idControle(idControle)
    {
    }
    int message() const { return m_message; }
    int idControle() const { return m_idControle; }

private:
    int m_message;
    int m_idControle;
};

// Program-wide brush of the coloured edit field: RGB(128,255,255).
extern const QBrush g_BrushMonEdit;

// An edit field that always paints red text on light cyan.
class CMonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMonEdit(QWidget* parent = nullptr);
    static QColor CouleurTexte() { return QColor(255, 0, 0); }
    static QColor CouleurFond() { return g_BrushMonEdit.color(); }
};
