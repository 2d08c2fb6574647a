#pragma once
// The two builds of this library (QM_SYNMAIL_BUILD 0: mailtrack, 1: synmail) keep their classes
// and functions in their own inline namespace, so a program holding both never mixes their symbols.

#if QM_SYNMAIL_BUILD
#define QM_UPDTMAIL_BUILD synchroniser_build
#else
#define QM_UPDTMAIL_BUILD addin_build
#endif
