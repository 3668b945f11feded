// The backend's cloud code: the write rules, then the cloud functions.
require('./rules.js');
require('./functions.js');
if (process.env.PV_BACKEND_ENV === 'test') require('./test_functions.js');
