// Brellum's own start-up, ended once its first window has been painted.
#include "firstframe.h"

#include "app/startup.h"

int main(int argc, char *argv[])
{
    return runApplication(argc, argv);
}
