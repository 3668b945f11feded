// Cloud functions of the tests' backend.
Parse.Cloud.define('echo', (req) => ({ got: req.params }));
