#pragma once
// The rack grid and its dialogs come here.
