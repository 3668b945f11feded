// Helpers that only the test environment loads (PV_BACKEND_ENV=test): never deployed.
const recorder = require('../lib/test_push_recorder');

Parse.Cloud.define('echo', (req) => ({ got: req.params }));
// What the server saw of the caller's credentials: whether the master key admitted it and the
// REST key it sent (the server checks neither key itself).
Parse.Cloud.define('whoCalls', (req) => ({
  master: !!req.master,
  restKey: (req.headers && req.headers['x-parse-rest-api-key']) || null,
  masterHeader: !!(req.headers && 'x-parse-master-key' in req.headers),
  user: req.user ? req.user.get('username') : null,
}));
// The pushes this process delivered so far, oldest first (master key only).
Parse.Cloud.define('testPushes', (req) => {
  if (!req.master) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'master key only');
  return recorder.sent;
});
