#include "core/db/majbase.h"

void ChaineMiseAJourBase()
{
    // The upgrade steps come with the schema upgrade work.
}
