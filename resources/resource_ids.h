/* Resource identifiers shared by vantrel.rc and the code that loads them. Plain
   preprocessor lines only, so both resource compilers read it. */
#ifndef VANTREL_RESOURCES_RESOURCE_IDS_H
#define VANTREL_RESOURCES_RESOURCE_IDS_H

/* The program's icon group: the first one in the file, so the shell shows it too. */
#define IDI_VANTREL 1

#endif
