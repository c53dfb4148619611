/*
 * Clears a fitting's driving state on construction and sets it again on destruction if it was
 * driving; with a null pointer neither end does anything.
 */
#include "editing/rouiFittingDrivingStateSuppressor.h"
#include "routing/moFabRouteCompFactory.h"

rouiFittingDrivingStateSuppressor_c::rouiFittingDrivingStateSuppressor_c(moFabRouteCompFactory_c* const& fitting)
    : m_fitting(fitting) {
    if (m_fitting && m_fitting->isDrivingFitting()) {
        m_wasDriving = 1;
        m_fitting->setDrivingState(0, 0);
    }
}

rouiFittingDrivingStateSuppressor_c::~rouiFittingDrivingStateSuppressor_c() {
    if (m_fitting && m_wasDriving) m_fitting->setDrivingState(1, 0);
}
