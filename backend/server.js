// The game's backend: one Parse server process on the PostgreSQL database named by
// PV_DATABASE_URI, listening on PV_HOST:PV_PORT under /parse. Every process is stateless
// (sessions, limits and links live in the database), so several of them can stand behind a
// load balancer on one database (see README.md). Configuration comes from the environment
// only; nothing secret is in this folder.
const fs = require('fs');
const express = require('express');
const { ParseServer } = require('parse-server');
const settings = require('./lib/settings');
const identity = require('./lib/identity');
const schema = require('./lib/schema');
const { NullCacheAdapter } = require('parse-server/lib/Adapters/Cache/NullCacheAdapter');

function required(name) {
  const v = process.env[name];
  if (!v) {
    console.error(`backend: ${name} is not set`);
    process.exit(2);
  }
  return v;
}

function pushOptions() {
  if (settings.testEnv) return { adapter: require('./lib/test_push_recorder').adapter };
  // The deployment's push credentials (Parse's push options as JSON), when it has them.
  const file = process.env.PV_PUSH_CONFIG;
  return file ? JSON.parse(fs.readFileSync(file, 'utf8')) : undefined;
}

function filesOptions() {
  // Stored files of several processes go to one S3-compatible store (PV_FILES_ADAPTER: a
  // Parse files adapter's options as JSON); without it they stay in the database.
  const file = process.env.PV_FILES_ADAPTER;
  return file ? JSON.parse(fs.readFileSync(file, 'utf8')) : undefined;
}

(async () => {
  const host = process.env.PV_HOST || '127.0.0.1';
  const port = Number(process.env.PV_PORT || 1337);
  const appId = required('PV_APP_ID');
  const api = new ParseServer({
    databaseURI: required('PV_DATABASE_URI'),
    appId,
    masterKey: required('PV_MASTER_KEY'),
    // The address cloud code uses to reach this very process.
    serverURL: `http://127.0.0.1:${port}/parse`,
    cloud: `${__dirname}/cloud/main.js`,
    // Cloud code reaches the classes over HTTP, as a client would.
    directAccess: false,
    allowClientClassCreation: false,
    enableAnonymousUsers: false,
    enforcePrivateUsers: true,
    auth: { pvauth: { module: identity.adapter } },
    schema: { definitions: schema.definitions, lockSchemas: true, strict: true, keepUnknownIndexes: true },
    // What a client may reach at all: the game's four classes by id, its cloud functions,
    // the sign-up of the identity exchange and sign-out.
    routeAllowList: ['classes/PV_(User|Friends|DLG)(/[A-Za-z0-9]{1,32})?', 'functions/[A-Za-z_]{1,64}', 'users', 'logout'],
    // Sessions and users are read from the database at each request, so a sign-out or a
    // change on one process holds on every other at once (PV_CACHE=memory keeps them for a few
    // seconds in the process, for a deployment of one process).
    cacheAdapter: process.env.PV_CACHE === 'memory' ? undefined : new NullCacheAdapter(),
    push: pushOptions(),
    filesAdapter: filesOptions(),
    fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
    logLevel: process.env.PV_LOG_LEVEL || 'error',
    logsFolder: process.env.PV_LOGS_FOLDER,
  });
  await api.start();
  const adapter = require('parse-server/lib/Config').get(appId).database.adapter;
  for (const [className, fields] of schema.unique) await adapter.ensureUniqueness(className, null, fields);
  const app = express();
  app.use('/parse', api.app);
  app.listen(port, host, () => console.log(`backend ready on ${host}:${port}`));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
