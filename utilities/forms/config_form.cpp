/*
 * Supplies the field layout shared by the utilities forms and opens the definition form in one of
 * its three modes. Each run function returns only after leave_form has accepted the exit.
 */
#include "utilities/forms/config_form.h"

#include "utilities/forms/definition_form.h"

namespace vk::utilities {

const FieldTable& utilities_fields() {
    // Each entry is row, column and width, and its place in the list is its field number. The
    // definition form moves from field to field by number, so reordering entries changes the
    // cursor's path. leave_form also uses the drive:path width as a length limit.
    static const FieldTable table({{3, 40, 40},
                                   {5, 40, 1},
                                   {7, 40, 21},
                                   {9, 40, 1},
                                   {11, 40, 1},
                                   {13, 40, 40},
                                   {15, 40, 40},
                                   {17, 40, 40},
                                   {19, 40, 8},
                                   {4, 40, 14},
                                   {3, 40, 8},
                                   {21, 28, 52},
                                   {23, 28, 52},
                                   {3, 28, 52},
                                   {5, 5, 75},
                                   {21, 1, 80},
                                   {3, 23, 57}});
    return table;
}

void run_first_run_configuration(UtilitiesState& st) {
    // Stays 1 while the form is open; leave_form sets it back to 0.
    st.function = 1;
    run_definition_form(st, FormMode::kFirstRun);
}

void run_configuration(UtilitiesState& st) {
    run_definition_form(st, FormMode::kConfiguration);
}

void run_activity_definition(UtilitiesState& st) {
    run_definition_form(st, FormMode::kActivityDefinition);
}

}  // namespace vk::utilities
