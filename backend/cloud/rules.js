// Who may write what. A client writes only its own objects, under its own session: the
// object's userId must be the session user's (the authentication service's user id, kept as
// the Parse user's username), and the server sets the owner and an owner-only write ACL
// whatever the client sent. Cloud code writes with the master key and passes.
const settings = require('../lib/settings');
const events = require('../lib/events');
const { storePushToken } = require('../lib/installations');

const PUBLIC_READ = new Set(['PV_User', 'PV_DLG']);

function refuse(code, message) {
  throw new Parse.Error(code, message);
}

// Sign-ups come only through the identity exchange: a user is made with its verified
// authData and named by its auth id; clients never change users.
Parse.Cloud.beforeSave(Parse.User, (req) => {
  if (req.master) return;
  if (req.original) refuse(Parse.Error.OPERATION_FORBIDDEN, 'users are changed by the server only');
  const auth = req.object.get('authData');
  const id = auth && auth.pvauth && auth.pvauth.id;
  if (typeof id !== 'string' || id === '') refuse(Parse.Error.OPERATION_FORBIDDEN, 'sign in through PV_signIn');
  if (req.object.get('password') !== undefined || req.object.get('email') !== undefined) {
    refuse(Parse.Error.OPERATION_FORBIDDEN, 'players have no password or e-mail here');
  }
  req.object.set('username', id);
});

function ownedBy(req, className) {
  const user = req.user;
  if (!user) refuse(Parse.Error.INVALID_SESSION_TOKEN, 'a session is needed');
  const uid = user.get('username');
  const obj = req.object;
  const stored = req.original ? req.original.get('userId') : undefined;
  if (req.original && stored !== uid) refuse(Parse.Error.OPERATION_FORBIDDEN, 'not your object');
  if (obj.get('userId') !== uid) refuse(Parse.Error.OPERATION_FORBIDDEN, 'userId must be your own');
  obj.set('owner', Parse.User.createWithoutData(user.id));
  const acl = new Parse.ACL();
  acl.setPublicReadAccess(PUBLIC_READ.has(className));
  acl.setReadAccess(user.id, true);
  acl.setWriteAccess(user.id, true);
  obj.setACL(acl);
  return uid;
}

function nameLength(name) {
  return [...name].length;
}

Parse.Cloud.beforeSave('PV_User', async (req) => {
  if (req.master) return;
  const uid = ownedBy(req, 'PV_User');
  const obj = req.object;
  const changed = new Set(obj.dirtyKeys());
  if (changed.has('pushToken')) {
    const token = obj.get('pushToken');
    obj.unset('pushToken');
    if (typeof token === 'string' && token !== '') await storePushToken(uid, token);
  }
  if (changed.has('name') && obj.get('name') !== undefined) {
    const name = obj.get('name');
    if (typeof name !== 'string') refuse(Parse.Error.VALIDATION_ERROR, 'name must be a text');
    if (nameLength(name) > settings.nameMaxLength) refuse(Parse.Error.VALIDATION_ERROR, `name longer than ${settings.nameMaxLength}`);
    const before = req.original && req.original.get('name');
    if (typeof before === 'string' && before !== '' && before !== name) {
      const { windowSeconds, count } = settings.rename;
      if ((await events.countSince(uid, 'rename', windowSeconds)) >= count) {
        refuse(Parse.Error.VALIDATION_ERROR, 'too many renames; try later');
      }
      req.context.renamed = true;
    }
  }
});

Parse.Cloud.afterSave('PV_User', async (req) => {
  if (req.context && req.context.renamed) await events.record(req.object.get('userId'), 'rename');
});

for (const className of ['PV_Friends', 'PV_DLG']) {
  Parse.Cloud.beforeSave(className, (req) => {
    if (req.master) return;
    ownedBy(req, className);
  });
}

// Server-only classes: a client never writes them (their permissions say so too).
for (const className of ['PV_IDs', 'PV_Event', 'PV_Link', Parse.Installation]) {
  Parse.Cloud.beforeSave(className, (req) => {
    if (!req.master) refuse(Parse.Error.OPERATION_FORBIDDEN, 'written by the server only');
  });
}
