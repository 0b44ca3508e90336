// The health monitor's program entry.
#include "Vigilo.h"

int main()
{
    return VigiloMain();
}
