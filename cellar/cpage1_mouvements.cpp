// Stock movements of the purchase shown on page 1: bottles taken out, bottles
// added to the same purchase, deletion of the purchase.
#include "cellar/cpage1.h"

void Cpage1::OnBsortie() {}

void Cpage1::OnBsortie2() {}

void Cpage1::OnBsuppression() {}
