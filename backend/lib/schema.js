// The classes the game uses, made by the server at start (clients create no class and add no
// field), with their class-level permissions. Each player has at most one object per class,
// found by userId (a unique index), owned by the player's Parse user (field owner, ACL).
const owner = { type: 'Pointer', targetClass: '_User' };
const userId = { type: 'String', required: true };
const nobody = {};
const signedIn = { requiresAuthentication: true };
const anyone = { '*': true };

// Others read a player's public fields only; the owner reads all of its object.
const privateUserFields = ['c', 's', 'daily', 'owner'];

const definitions = [
  {
    className: 'PV_User',
    fields: {
      userId,
      owner,
      name: { type: 'String' },
      country: { type: 'String' },
      level: { type: 'Number' },
      c: { type: 'Number' },
      s: { type: 'Number' },
      img: { type: 'String' },
      stars: { type: 'Number' },
      daily: { type: 'Array' },
      ram: { type: 'Number' },
    },
    classLevelPermissions: {
      find: anyone, count: nobody, get: anyone, create: signedIn, update: signedIn, delete: nobody, addField: nobody,
      protectedFields: { '*': privateUserFields, 'userField:owner': [] },
    },
  },
  {
    className: 'PV_Friends',
    fields: { userId, owner, friends: { type: 'Array' } },
    // Rows are readable by their owner only (ACL); the friends' records come from getFriends.
    classLevelPermissions: {
      find: signedIn, count: nobody, get: signedIn, create: signedIn, update: signedIn, delete: nobody, addField: nobody,
      protectedFields: { '*': ['owner'] },
    },
  },
  {
    className: 'PV_DLG',
    fields: { userId, owner, dl: { type: 'String' } },
    classLevelPermissions: {
      find: anyone, count: nobody, get: anyone, create: signedIn, update: signedIn, delete: nobody, addField: nobody,
      protectedFields: { '*': ['owner'] },
    },
  },
  {
    // Written through the cloud function PV_saveIds only.
    className: 'PV_IDs',
    fields: { userId, owner, e: { type: 'String' }, oldUserId: { type: 'String' }, ggsId: { type: 'String' } },
    classLevelPermissions: {
      find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody, addField: nobody,
    },
  },
  {
    // Server-only: when each player sent pushes and renamed (the limits' memory, shared by
    // every server process).
    className: 'PV_Event',
    fields: { userId, kind: { type: 'String', required: true } },
    indexes: { by_user_kind: { userId: 1, kind: 1 } },
    classLevelPermissions: {
      find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody, addField: nobody,
    },
  },
  {
    // Server-only: the invite-link paths made for players (one owner per path).
    className: 'PV_Link',
    fields: { userId, path: { type: 'String', required: true }, url: { type: 'String' } },
    classLevelPermissions: {
      find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody, addField: nobody,
    },
  },
  {
    // Server-only: the App Store transactions credited to signed-in players (see receipts.js).
    className: 'PV_Purchase',
    fields: {
      userId,
      transactionId: { type: 'String', required: true },
      productId: { type: 'String' },
      credited: { type: 'Boolean' },
    },
    classLevelPermissions: {
      find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody, addField: nobody,
    },
  },
  {
    className: '_User',
    fields: {},
    classLevelPermissions: {
      find: nobody, count: nobody, get: nobody, create: anyone, update: nobody, delete: nobody, addField: nobody,
    },
  },
  {
    className: '_Installation',
    fields: { userId: { type: 'String' } },
    classLevelPermissions: {
      find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody, addField: nobody,
    },
  },
];

// One object per player in each class; one owner per link path.
const unique = [
  ['PV_User', ['userId']],
  ['PV_Friends', ['userId']],
  ['PV_DLG', ['userId']],
  ['PV_IDs', ['userId']],
  ['PV_Link', ['path']],
  ['PV_Purchase', ['transactionId']],
];

module.exports = { definitions, unique, privateUserFields };
