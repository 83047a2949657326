#include "core/dialogue.h"

#include "core/services/boites.h"

CDialogue::CDialogue(QWidget* ouvreur, SiEchec siEchec, Qt::WindowFlags f)
    : QDialog(Proprietaire(ouvreur), f),
      m_siEchec(siEchec)
{
}

QWidget* CDialogue::Proprietaire(QWidget* ouvreur)
{
    return Boites::PasUnSplash(ouvreur ? ouvreur->window() : nullptr);
}

bool CDialogue::Initialise()
{
    if (m_initialise)
        return m_resultat;
    m_initialise = true;
    m_demarrage = true;
    m_resultat = OnInitDialog();
    if (!m_resultat && m_siEchec == SiEchec::Ferme)
        done(Rejected);
    m_demarrage = false;
    return m_resultat;
}

int CDialogue::exec()
{
    Initialise();
    if (m_fermeAuDemarrage)
        return result();
    return QDialog::exec();
}

void CDialogue::setVisible(bool visible)
{
    // The start-up comes before the dialog takes its size and its place
    // over its owner.
    if (visible) {
        Initialise();
        if (m_fermeAuDemarrage)
            return;
    }
    QDialog::setVisible(visible);
}

void CDialogue::done(int resultat)
{
    if (m_demarrage) {
        // Ended before it ever showed: only its result is kept (nothing to
        // hide, no loop to leave).
        m_fermeAuDemarrage = true;
        setResult(resultat);
        return;
    }
    QDialog::done(resultat);
}
