# Starts and stops the services that the tests talk to. Sourced by test.sh.
services_start() { :; }
services_stop() { :; }
